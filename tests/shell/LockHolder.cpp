// Holds the lock files named on its command line (in the folder given first) until it is killed or its input
// closes; prints "held" once it holds them all.

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    std::vector<std::unique_ptr<QLockFile>> locks;
    for (qsizetype i = 2; i < args.size(); ++i) {
        auto lock = std::make_unique<QLockFile>(QDir(args.at(1)).filePath(args.at(i)));
        if (!lock->tryLock(0)) {
            std::puts("refused");
            return 1;
        }
        locks.push_back(std::move(lock));
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
