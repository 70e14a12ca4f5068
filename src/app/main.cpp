// The process entry. Start-up under the menu host is built on the frame's routines.
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::fprintf(stderr, "evaspre: start-up under the menu host is not available yet\n");
    return 1;
}
