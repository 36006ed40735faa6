#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <time.h>

// When VARO_REPORT_MAPPED is set, prints the monotonic time (ns) at which the window was
// first exposed, so that a benchmark can measure start-up from outside the process.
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
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    using QObject::QObject;
};
