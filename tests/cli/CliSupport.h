#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One run of a command-line program.
struct ProcessRun
{
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;

    QString errText() const { return QString::fromUtf8(err); }
};

// Runs a program with arguments in the folder workDir. Its settings folder and home are isolated (configHome),
// so the user's own settings are never read. childSetup runs in the child before the program starts.
ProcessRun runProgram(const QString &program, const QStringList &arguments, const QString &workDir,
                      const QString &configHome, const QByteArray &standardInput = {},
                      const std::function<void()> &childSetup = {}, const QProcessEnvironment &environmentChanges = {});

// An RFC 4180 reader for the tests' own checks of the tool's output.
QList<QStringList> parseCsv(const QByteArray &data, QChar delimiter);

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &data);
