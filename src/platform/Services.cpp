/*
 * Provides the system versions of the clock, random source and keyboard, plus the process-wide
 * switch to test replacements. Each instance() returns the installed override when one is set,
 * otherwise a function-local static system object. The system clock reads one monotonic timer
 * started on its first use. The system keyboard registers itself as an application-wide event
 * filter when it is handed out and a QCoreApplication exists.
 */
#include "platform/Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// Null means the system object is used; setInstance stores the pointer but does not take
// ownership.
Clock *g_clock = nullptr;
Random *g_random = nullptr;
Keyboard *g_keyboard = nullptr;

QElapsedTimer &elapsed()
{
    // The timer starts on the first call, so the SystemClock constructor calls elapsed() to fix
    // the start at construction.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

class SystemRandom : public Random
{
public:
    SystemRandom() : m_engine(std::random_device{}()) {}
    int inRange(int low, int high) override
    {
        // An empty range returns low, because uniform_int_distribution needs low <= high.
        if (high < low)
            return low;
        return std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    double unit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
private:
    std::mt19937 m_engine;
};
}

SystemClock::SystemClock() { elapsed(); }

int64_t SystemClock::microseconds()
{
    return elapsed().nsecsElapsed() / 1000;
}

void SystemClock::sleepUntil(int64_t deadline, int64_t early)
{
    // With deadline 10000, early 1000 and the clock at 5000, the wait is 4000 microseconds; a wait
    // is never above SleepSlice, and a zero or negative wait returns at once.
    const int64_t wait = std::min(deadline - early - microseconds(), SleepSlice);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

Clock &Clock::instance()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void Clock::setInstance(Clock *clock) { g_clock = clock; }

Random &Random::instance()
{
    static SystemRandom system;
    return g_random ? *g_random : system;
}

void Random::setInstance(Random *random) { g_random = random; }

Keyboard &Keyboard::instance()
{
    static SystemKeyboard system;
    if (g_keyboard)
        return *g_keyboard;
    // install() runs on every call, but it returns at once once installed; a keyboard first asked
    // for before an application exists is therefore hooked on a later call.
    system.install();
    return system;
}

void Keyboard::setInstance(Keyboard *keyboard) { g_keyboard = keyboard; }

bool SystemKeyboard::shift()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool SystemKeyboard::control()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SystemKeyboard::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

bool SystemKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat presses and releases are ignored, so a held key stays in the set until its
        // real release.
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                m_down.insert(key->key());
            else
                m_down.remove(key->key());
        }
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        // Releases that happen while the application is inactive are not seen, so every key is
        // forgotten on deactivation.
        m_down.clear();
    }
    // Nothing is consumed: every event is passed on.
    return QObject::eventFilter(watched, event);
}
