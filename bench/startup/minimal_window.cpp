// The floor for start-up time and memory: a plain Qt Widgets window of similar size.
#include "app/mapped_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *tabs = new QTabWidget(&window);
    for (int page = 0; page < 6; ++page) {
        auto *widget = new QWidget;
        // Integer division makes this 34 buttons a page, 204 over the six pages.
        for (int i = 0; i < 200 / 6 + 1; ++i) {
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(i), widget);
            // Five columns, 110 pixels apart, and rows 28 apart: button 33 lands in column 3 of
            // row 6, at (340, 178).
            button->setGeometry(10 + (i % 5) * 110, 10 + (i / 5) * 28, 100, 24);
        }
        tabs->addTab(widget, QStringLiteral("Page %1").arg(page + 1));
    }
    window.setCentralWidget(tabs);
    window.resize(880, 580);
    // Installed before show(), so the probe is in place when the window is first exposed.
    MappedProbe::install(&window);
    window.show();
    return app.exec();
}
