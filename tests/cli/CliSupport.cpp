/*
 * Helpers for the command-line tests. runProgram starts a program as a child process with its
 * settings and home redirected, feeds it standard input and returns its exit state and both output
 * streams in a ProcessRun. parseCsv splits delimited, quoted text into rows of fields. readFile
 * and writeFile read or replace a whole file and say nothing when the file cannot be opened.
 */
#include "CliSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

ProcessRun runProgram(const QString &program, const QStringList &arguments, const QString &workDir,
                      const QString &configHome, const QByteArray &standardInput,
                      const std::function<void()> &childSetup, const QProcessEnvironment &environmentChanges)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point at configHome, so any settings the child reads or writes land there;
    // the offscreen platform lets a GUI build start without a display.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("HOME"), configHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An empty value removes the variable.
    for (const QString &name : environmentChanges.keys()) {
        // These changes are applied after the defaults above, so they can override them,
        // QT_QPA_PLATFORM included; a variable cannot be set to an empty value this way.
        if (environmentChanges.value(name).isEmpty())
            environment.remove(name);
        else
            environment.insert(name, environmentChanges.value(name));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(program, arguments);
    ProcessRun run;
    // If the program does not start within 30 seconds, the result is the default run: exit code
    // -1, not crashed, no output.
    if (!process.waitForStarted(30000))
        return run;
    process.write(standardInput);
    // Closing the write channel gives the child end of file, so a program that reads standard
    // input to the end can finish.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QList<QStringList> parseCsv(const QByteArray &data, QChar delimiter)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // quoted is true between an opening and a closing quote. fieldStarted records that the current
    // line has begun, so a line holding only "" still yields a row with one empty field.
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == delimiter) {
            row.append(field);
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            // An empty line adds no row, so a\n\nb gives the rows [a] and [b]; a last line without
            // a line end is still kept below.
            if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
                row.append(field);
                rows.append(row);
            }
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}
