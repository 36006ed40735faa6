#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Controls by their object names, for the parts of the window that work from tables of
// names (profiles, enabling list, text tables, parameter catalogue).
class NameRegistry
{
public:
    void add(QObject *object) { m_objects.insert(object->objectName(), object); }

    QObject *object(const QString &name) const { return m_objects.value(name); }

    template <class T> T *get(const QString &name) const
    {
        return qobject_cast<T *>(m_objects.value(name));
    }

    bool contains(const QString &name) const { return m_objects.contains(name); }
    QList<QString> names() const { return m_objects.keys(); }

private:
    QHash<QString, QObject *> m_objects;
};
