#pragma once
// Clocks, random numbers and the keyboard: small services the game asks
// instead of the system, so that tests can make time and chance repeatable.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <random>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual int64_t microseconds() = 0; // microseconds since some fixed start
    virtual int64_t ticks() = 0;        // 1/60 s ticks since the same start
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }
    // Sleeps, running no event, until `early` microseconds before `deadline`
    // on the microsecond clock, but never longer than SleepSlice; a paced
    // loop calls it between its own reads of the clock, which keep the pacing
    // exact. Clocks that are not real time do not sleep.
    virtual void sleepUntil(int64_t deadline, int64_t early) { (void)deadline, (void)early; }
    // How early a loop paced by `period` wakes: a tenth of the period, at
    // least 0.3 ms and at most 1.5 ms (the last stretch is spent yielding, so
    // a busy machine's late wake-ups do not delay the step), and the longest
    // stretch of one sleep.
    static int64_t wakeEarly(int64_t period) { return std::clamp<int64_t>(period / 10, 300, 1500); }
    static constexpr int64_t SleepSlice = 20000;

    static Clock &instance();
    static void setInstance(Clock *clock); // nullptr restores the system clock
};

class SystemClock : public Clock
{
public:
    SystemClock();
    int64_t microseconds() override;
    int64_t ticks() override { return microseconds() * 60 / 1000000; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void sleepUntil(int64_t deadline, int64_t early) override;
};

// A clock for tests: every read of microseconds() advances by `step`, so a
// loop that paces itself with the clock runs at full speed, deterministically.
class ManualClock : public Clock
{
public:
    explicit ManualClock(int64_t step = 1000) : step(step) { Clock::setInstance(this); }
    ~ManualClock() override { Clock::setInstance(nullptr); }
    int64_t microseconds() override { int64_t t = current; current += step; return t; }
    int64_t ticks() override { return current * 60 / 1000000; }
    QDateTime now() override { return dateTime; }
    void advance(int64_t us) { current += us; }

    int64_t current = 0;
    int64_t step;
    QDateTime dateTime = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
};

class Random
{
public:
    virtual ~Random() = default;
    // A whole number in [low, high], both included.
    virtual int inRange(int low, int high) = 0;
    // A number in [0, 1).
    virtual double unit() = 0;

    static Random &instance();
    static void setInstance(Random *random); // nullptr restores the system source
};

class SeededRandom : public Random
{
public:
    explicit SeededRandom(uint32_t seed = 1, bool install = true) : m_engine(seed), m_install(install)
    {
        if (install)
            Random::setInstance(this);
    }
    ~SeededRandom() override
    {
        if (m_install)
            Random::setInstance(nullptr);
    }
    int inRange(int low, int high) override
    {
        if (high < low)
            return low;
        return std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    double unit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
private:
    std::mt19937 m_engine;
    bool m_install;
};

// Keyboard state, polled. Qt can only poll the modifiers, so the game window
// feeds key presses and releases into the tracker (see KeyTracker).
class Keyboard
{
public:
    virtual ~Keyboard() = default;
    virtual bool shift() = 0;
    virtual bool control() = 0;
    virtual bool keyDown(int qtKey) = 0; // Qt::Key_T, Qt::Key_Escape, ...

    static Keyboard &instance();
    static void setInstance(Keyboard *keyboard); // nullptr restores the real keyboard
};

// The real keyboard: modifiers from Qt, other keys from the presses and
// releases seen by an application-wide event filter.
class SystemKeyboard : public QObject, public Keyboard
{
public:
    bool shift() override;
    bool control() override;
    bool keyDown(int qtKey) override { return m_down.contains(qtKey); }
    void install();
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
private:
    QSet<int> m_down;
    bool m_installed = false;
};

class FakeKeyboard : public Keyboard
{
public:
    FakeKeyboard() { Keyboard::setInstance(this); }
    ~FakeKeyboard() override { Keyboard::setInstance(nullptr); }
    bool shift() override { return shiftDown; }
    bool control() override { return controlDown; }
    bool keyDown(int qtKey) override { return keys.contains(qtKey); }

    bool shiftDown = false;
    bool controlDown = false;
    QSet<int> keys;
};
