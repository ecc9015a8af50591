/*
 * Computes what the party window shows for each mode, reads saved party settings back from stored
 * text, cleans golfer names and builds the text of the network ports message. stateFor starts from
 * startCaption and the clamped player row, then each mode overrides fields of ModeState.
 */
#include "net/PartyRules.h"

#include "platform/Numbers.h"

namespace PartyRules {

QString startCaption(Mode mode)
{
    switch (mode) {
    case Mode::Host:
        return QStringLiteral("Host");
    case Mode::Join:
        return QStringLiteral("Join");
    case Mode::Vira:
        break;
    }
    return QStringLiteral("Play");
}

ModeState stateFor(Mode mode, int playerRow)
{
    ModeState state;
    state.startCaption = startCaption(mode);
    // The row is clamped to 0..3 before the mode corrects it: Host with row 0 becomes row 1, so
    // networkPlayerCount is 2.
    state.playerRow = qBound(0, playerRow, PlayerRows - 1);
    switch (mode) {
    case Mode::Vira:
        // Row 2 ("3 Players") shows rows 1 to 3.
        state.rowsShown = state.playerRow + 1;
        break;
    case Mode::Host:
        state.networkState = true;
        state.ipLinkShown = true;
        state.playerRow = qMax(state.playerRow, 1);
        state.networkPlayerCount = state.playerRow + 1;
        break;
    case Mode::Join:
        state.networkState = true;
        state.joinState = true;
        state.ipLinkShown = true;
        state.addressShown = true;
        // A joining machine always shows row 1 whatever was chosen.
        state.playerRow = 1;
        state.playerCountEnabled = false;
        state.courseEnabled = false;
        state.networkPlayerCount = 2;
        break;
    }
    return state;
}

int storedPlayerRow(const std::optional<QString> &stored)
{
    if (!stored || stored->isEmpty())
        return DefaultPlayerRow;
    const int row = Numbers::toInt32(*stored);
    // A stored "7" is out of range and gives DefaultPlayerRow, 3.
    return row >= 0 && row < PlayerRows ? row : DefaultPlayerRow;
}

std::optional<int> storedCourseRow(const std::optional<QString> &stored, int rowCount)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    const int row = Numbers::toInt32(*stored);
    // With rowCount 0, every stored row is refused.
    if (row < 0 || row > rowCount - 1)
        return std::nullopt;
    return row;
}

int storedBallColor(const std::optional<QString> &stored)
{
    if (!stored || stored->isEmpty())
        return 0;
    // The number is returned unchecked, so any value passes.
    return Numbers::toInt32(*stored);
}

QString defaultName(int row)
{
    return QStringLiteral("Player #") + QString::number(row);
}

QChar separator()
{
    return QChar(187);
}

QString cleanName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Only the control category and character 187 are dropped.
        if (c.category() == QChar::Other_Control || c == separator())
            continue;
        out += c;
    }
    return out;
}

QString roundName(const QString &typed)
{
    // Trimming after cleaning means a name of only control characters and blanks becomes empty.
    return cleanName(typed).trimmed();
}

QString networkInfoMessage(bool hosting, const QStringList &hostAddresses)
{
    const QChar cr(13);
    // The ports are fixed text and do not follow FirstPort.
    QString message = QStringLiteral("Quillmere Rira-Vira uses ports 2001, 2002, 2003 and 2004 for network play.");
    message += cr;
    message += cr;
    if (hosting) {
        message += QStringLiteral("Possible Host IPs are:");
        message += cr;
        for (const QString &address : hostAddresses) {
            message += address;
            message += cr;
        }
    }
    return message;
}

}
