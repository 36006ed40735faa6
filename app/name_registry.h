#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Controls by their object names, for the parts of the window that work from tables of
// names (profiles, enabling list, text tables, parameter catalogue).
class NameRegistry
{
public:
    void add(QObject *object) { m_objects.insert(object->objectName(), object); }

    // Registers a name whose object is made on its first look-up: for parts that cost
    // time and memory to make and that the window does not show at start (file dialogs).
    // make returns the object, named name, with its owner set.
    void addOnDemand(const QString &name, std::function<QObject *()> make)
    {
        m_makers.insert(name, std::move(make));
    }

    QObject *object(const QString &name) const
    {
        if (QObject *object = m_objects.value(name))
            return object;
        const auto maker = m_makers.constFind(name);
        if (maker == m_makers.cend())
            return nullptr;
        QObject *made = (*maker)();
        m_objects.insert(name, made);
        return made;
    }

    template <class T> T *get(const QString &name) const { return qobject_cast<T *>(object(name)); }

    bool contains(const QString &name) const
    {
        return m_objects.contains(name) || m_makers.contains(name);
    }
    QList<QString> names() const
    {
        QList<QString> all = m_objects.keys();
        for (auto it = m_makers.cbegin(); it != m_makers.cend(); ++it) {
            if (!m_objects.contains(it.key()))
                all.append(it.key());
        }
        return all;
    }

private:
    // Filled on look-up too, so that a made object is found as any other.
    mutable QHash<QString, QObject *> m_objects;
    QHash<QString, std::function<QObject *()>> m_makers;
};
