// Placeholder entry point until the main window is built.
#include "app/App.h"

int main() { return 0; }
