/*
 * Keeps the calling thread's Qt events running until a condition holds, and tests it a last time
 * once the limit has passed.
 */
#include "RecPlayTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace RecPlayTest {

bool spinUntil(const std::function<bool()>& condition, int maxMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > maxMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace RecPlayTest
