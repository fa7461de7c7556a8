// Built only by the test warningsStopTheBuild, which expects the compiler's
// warning about the unused variable below to stop the build.
int main()
{
    int unused = 0;
    return 0;
}
