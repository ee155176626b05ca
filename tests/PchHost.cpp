// Compiles the tests' shared precompiled header (see CMakeLists.txt); never run.
int main()
{
    return 0;
}
