#pragma once

// The test programs' main, as QTEST_MAIN and QTEST_GUILESS_MAIN make it, ending the way the
// programs end: under Wine without unloading the libraries, where an ordinary exit now and
// then waits forever after the last test has reported.
#include "link/wine.h"

#include <QTest>
#include <cstdio>

inline int endOfTestRun(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    endProcessUnderWine(code);
    return code;
}

#define VARO_TEST_MAIN_WITH(TestObject, ...)                                                       \
    static int runTests(int argc, char *argv[])                                                    \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return endOfTestRun(runTests(argc, argv));                                                 \
    }

#define VARO_TEST_MAIN(TestObject) VARO_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define VARO_TEST_GUILESS_MAIN(TestObject)                                                         \
    VARO_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
