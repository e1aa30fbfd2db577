// A stand-in for the maker's setup: the self-update tests sign it (or not)
// and serve it; it is never meant to run.
int main() { return 0; }
