#pragma once
// Movie tests use the movie library of the built run tree (the test programs
// do not sit beside it).
void useRunTreeMovieLibrary();
