// Bytes in, as they might arrive from peers: the input is a little script
// that feeds chunks into the receive buffers of the host connection and the
// four slots, changes the machine's state (phase, round, turn, count, field)
// and runs pump ticks that cut lines and hand them to the dispatcher. The
// machine behind it is the test model, which notes every effect the
// dispatcher should never ask for (out of phase, out of range, a name not
// cleaned, a course without its structure, a shot past the cap, ...). A
// crash, a sanitizer report or a noted fault stops the fuzzer.
#include "../tests/party/NetModelMachine.h"

#include "net/NetDispatcher.h"
#include "net/NetProtocol.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Reader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    QByteArray chunk()
    {
        // A length byte (longer chunks for larger values), then the bytes.
        const size_t wanted = size_t(byte()) * 4;
        const size_t length = std::min(size - std::min(at, size), wanted);
        QByteArray out(reinterpret_cast<const char *>(data + at), qsizetype(length));
        at += length;
        return out;
    }
};

void check(const NetModelMachine &machine, const NetDispatcher &dispatcher)
{
    QStringList faults = machine.faults;
    if (dispatcher.gameState != 1 && dispatcher.gameState != 2)
        faults << QStringLiteral("game state %1").arg(dispatcher.gameState);
    // Names counted one per slot; 100 once started, then one less per slot freed.
    const int count = dispatcher.connectionCount;
    if (count < 0 || (count > NetProtocol::Slots && count < 100 - NetProtocol::Slots) || count > 100 + NetProtocol::Slots)
        faults << QStringLiteral("connection count %1").arg(count);
    if (!faults.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faults.join(QLatin1Char('\n'))));
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NetModelMachine machine;
    NetDispatcher dispatcher(machine);
    machine.dispatcher = &dispatcher;
    std::array<LineBuffer, NetProtocol::Slots + 1> buffers; // 0: the host connection
    int expected = 2;

    Reader in {data, size};
    int ticks = 0;
    while (in.more() && ticks < 2000) {
        const uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            buffers[op % 8].append(in.chunk());
            break;
        case 5: {
            const uint8_t state = in.byte();
            const uint8_t more = in.byte();
            dispatcher.gameState = 1 + (state & 1);
            machine.roundState = NetMachine::Round((state >> 1) % 3);
            machine.field = state & 8;
            machine.count = 1 + ((state >> 4) & 3);
            machine.current = 1 + ((state >> 6) & 3);
            if (machine.current > machine.count)
                machine.current = machine.count;
            expected = 1 + (more & 3);
            break;
        }
        case 6:
            ++ticks;
            for (int c = 0; c <= NetProtocol::Slots; ++c) {
                LineBuffer &buffer = buffers[size_t(c)];
                const auto raw = buffer.peekLine();
                if (!raw)
                    continue;
                if (dispatcher.mustWait(*raw))
                    continue;
                buffer.dropLine();
                const NetDispatcher::Outcome outcome = c == 0 ? dispatcher.client(*raw) : dispatcher.host(c, *raw);
                if (outcome == NetDispatcher::Outcome::Lost) {
                    buffer.clear();
                    if (c > 0)
                        dispatcher.slotFreed(c);
                }
                check(machine, dispatcher);
            }
            dispatcher.startCheck(expected);
            break;
        case 7:
            dispatcher.slotFreed(1 + in.byte() % NetProtocol::Slots);
            break;
        }
        check(machine, dispatcher);
    }
    return 0;
}
