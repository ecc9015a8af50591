/*
 * Points MovieWriter at the movie library in the built run tree's program folder.
 */
#include "support/RunTreeMovie.h"

#include "media/MovieWriter.h"

void useRunTreeMovieLibrary()
{
    MovieWriter::setLibraryPath(QStringLiteral(VIRA_RUN_BIN_DIR "/" VIRA_MOVIE_LIBRARY));
}
