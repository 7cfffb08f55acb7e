/*
 * Runs the game; what runApp returns is the process exit status.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return korvane::runApp(argc, argv, KORVANE_SOURCE_DIR);
}
