// SPDX-License-Identifier: MIT
// Qt's lower-case keywords, which are macros: `slots`, `signals` and `emit` clash with any other
// library's names of the same spelling.
#include <QObject>

class Probe : public QObject {
public slots:
    void changed();
};
