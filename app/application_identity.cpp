/*
 * Sets the organisation and application names that a default-constructed QSettings uses.
 */
#include "app/application_identity.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void nameApplication()
{
    QCoreApplication::setOrganizationName(u"VARO"_s);
    QCoreApplication::setApplicationName(u"varo-setting"_s);
}
