#pragma once
// The command words of a network round, one constant each: the machines that
// send a line and the dispatcher that reads it use the same word.
#include <QString>

namespace NetCommand {

// Set-up: the joining golfer's name, the course, the start of the round.
inline const QString PlayerName = QStringLiteral("PlayerName");
inline const QString CourseData = QStringLiteral("CourseData");
inline const QString StartTheGame = QStringLiteral("StartTheGame");
// The host to its golfers.
inline const QString SetNames = QStringLiteral("SetNames");
inline const QString PlayerCount = QStringLiteral("PlayerCount");
inline const QString NotYourTurn = QStringLiteral("NotYourTurn");
inline const QString CurrentPlayer = QStringLiteral("CurrentPlayer");
inline const QString IsYourTurn = QStringLiteral("IsYourTurn");
// Both ways: a golfer's swing, strokes and shot.
inline const QString AniGolfer = QStringLiteral("AniGolfer");
inline const QString UpdateStrokes = QStringLiteral("UpdateStrokes");
inline const QString PlayData = QStringLiteral("PlayData");
// A golfer to the host: the turn is over.
inline const QString ClientNextPlayer = QStringLiteral("ClientNextPlayer");

}
