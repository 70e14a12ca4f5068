#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Another workstation for the two-process tests: a copy of this test program that runs one
// job, the test named at the start (a test that skips unless its variables are set), with its
// commands on standard input and its report lines on standard output.
class AltraPostazione {
public:
    using Variabili = std::vector<std::pair<QString, QString>>;

    // `test` is "Suite.Name"; the variables are added to this process's environment.
    AltraPostazione(const QString& test, const Variabili& variabili);
    // Kills it when it is still running.
    ~AltraPostazione();
    AltraPostazione(const AltraPostazione&) = delete;
    AltraPostazione& operator=(const AltraPostazione&) = delete;

    // Waits for a line equal to `attesa` (false when none comes).
    bool Attendi(const char* attesa, int ms = 120000);
    // The words after the first line whose first word is `parola`; none, and a test failure,
    // when no such line comes.
    std::optional<QStringList> AttendiParole(const char* parola, int ms = 60000);
    // Sends a line to its standard input.
    void Scrivi(const QString& riga);
    // Closes its input and expects it to end well.
    void Termina(int ms = 60000);
    // Waits for its end, expected well, and gives every line it wrote.
    QStringList Righe(int ms);
    // SIGKILL: nothing of the process runs any more.
    void Uccidi();

private:
    void FineAttesa(int ms);
    QProcess m_p;
};

// The other workstation's side.

// Writes a report line on standard output at once.
void SegnalaRiga(const QString& riga);

// Takes the lock of a record (state, kind, year, number, management "5"), says "PRESO" (or
// "NONPRESO"), and releases it, saying "RILASCIATO", when a line "RILASCIA" comes on standard
// input; returns at the end of the input.
void TieniBloccoFinoARilascio(const QString& stato, const QString& tipo, int16_t anno,
                              int32_t numero);
