#pragma once
// A random source for tests: inRange answers from a script (the low end once
// the script runs out) and records every range asked for; unit() is 0.
#include "platform/Services.h"

#include <QStringList>
#include <deque>

class ScriptedRandom : public Random
{
public:
    int inRange(int low, int high) override
    {
        calls << QStringLiteral("%1..%2").arg(low).arg(high);
        if (answers.empty())
            return low;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    double unit() override { return 0; }
    std::deque<int> answers;
    QStringList calls;
};
