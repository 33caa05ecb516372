#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second start reaches the program that runs already: a local socket
// beside the single-instance lock in the user's runtime folder. The running
// program listens; a second start asks it to show its main window and ends,
// so that a program hidden in the tray (or left without one) can always be
// found again by starting it.
class CInstanceHandOver : public QObject
{
    Q_OBJECT
public:
    // How long a second start waits for the running program's answer.
    static constexpr int kAnswerMs = 3000;

    // name and folder as those of the single-instance lock (CSingleInstance).
    explicit CInstanceHandOver(const QString& name, const QString& folder = QString(), QObject* parent = nullptr);
    ~CInstanceHandOver() override;

    // The running program: takes the requests of later starts. Only the
    // holder of the single-instance lock calls it, so a socket left by a
    // program that crashed is taken over. False when it cannot listen.
    bool Listen();

    // A second start: asks the running program to show itself; true once it
    // answered that it did, false when no program answered in time.
    bool AskToShow(int waitMs = kAnswerMs) const;

    const QString& SocketPath() const { return m_path; }

signals:
    // A later start asked for the main window.
    void showRequested();

private:
    void OnConnection();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
