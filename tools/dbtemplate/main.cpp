// Writes the template of the measurement database, an empty database of the
// whole schema, from the same schema code the program uses.
//   ordova_dbtemplate <path>

#include "model/DatabaseFiles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <template path>\n", argv[0]);
        return 2;
    }
    QString error;
    if (!WriteDatabaseTemplate(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
