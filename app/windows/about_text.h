#pragma once

#include <QString>

// The contact values of the about box, as the build was configured with them.
struct AboutContacts {
    QString website;
    QString email;
    QString tel;
    QString fax;
};

AboutContacts configuredContacts();

// The five lines of the about box: the utility's name and version with the Qt version it
// runs on, then "Website:", "Email:", "Tel:" and "Fax:", each followed by a tab and its
// value, or standing alone where the value is empty.
QString aboutText(const AboutContacts &contacts);
