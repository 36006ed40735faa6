#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <time.h>

// When VARO_REPORT_MAPPED is set, prints the monotonic time (ns) at which the window was
// first exposed, so that a benchmark can measure start-up from outside the process; with
// VARO_REPORT_CONTROLS (names, comma-separated) also where on the screen the centre of each
// of those controls is ("control NAME X Y"), so that a test outside can click it.
class MappedProbe : public QObject
{
public:
    static void install(QWidget *window)
    {
        if (qEnvironmentVariableIsSet("VARO_REPORT_MAPPED"))
            window->installEventFilter(new MappedProbe(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Expose) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("mapped %lld\n",
                        static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            const QString names = qEnvironmentVariable("VARO_REPORT_CONTROLS");
            for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (const auto *control = watched->findChild<QWidget *>(name)) {
                    const QPoint centre = control->mapToGlobal(control->rect().center());
                    std::printf("control %s %d %d\n", qPrintable(name), centre.x(), centre.y());
                }
            }
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    using QObject::QObject;
};
