#pragma once
// The hidden holder of the replay movie while it is written: never shown,
// no controls. Made on first use; closing it releases the movie (an
// unfinished movie leaves no file behind).
#include "ui/ViraWindow.h"
#include "media/MovieWriter.h"

#include <memory>

class frmQT : public ViraWindow, public SingleInstance<frmQT>
{
public:
    frmQT();
    ~frmQT() override;

    // The movie being written, none until an export creates one.
    std::unique_ptr<MovieWriter> m;
    // The movie's video track: the same writer once its track is added.
    MovieWriter *vt = nullptr;

    void Layout();
    void CreateControls() {}
    // Releases the movie and its track.
    void release();

protected:
    void closeEvent(QCloseEvent *event) override;
};
