#pragma once
// Reads a movie file back with libavformat, for tests of the movie export.
#include <QString>

extern "C" {
#include <libavcodec/codec_id.h>
}

struct MovieInfo
{
    bool opened = false;
    int videoStreams = 0;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    int packets = 0;      // video packets: one per frame
    double seconds = 0.0; // the track's duration
    AVCodecID codec = AV_CODEC_ID_NONE;
};

MovieInfo readBack(const QString &path);
