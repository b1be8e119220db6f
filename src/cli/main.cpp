#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fputs("usage: nimbra analyse IMAGE | info IMAGE | batch INPUT... --output-dir DIR\n",
               stderr);
    return 2;
}
