#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The image shown beside a list for the current row (article images).
struct ImmagineAiuto {
    int colonna = -1;  // the row's value that names the file; -1: no image
    QString cartella;  // where the files are
    QString dove;      // "A" above, "B" below, "S" left, anything else right
    int spazioPixel = 0;
    bool dimReali = true;
};

// The lookup component's list window: a search box over a table of rows. The rows come from a
// reader that the component gives for each list (the search text in, the rows out); typing in
// the search box reads them again. Enter, a double click or "&Ok" picks the current row,
// Escape or "&Annulla" closes the list without a choice, "A&ggiorna" reads the rows again and
// "&Menu" asks for the main menu.
class frmAiuto : public QDialog {
    Q_OBJECT

public:
    using Lettore = std::function<std::vector<QStringList>(const QString& testo)>;

    QLineEdit* txtCerca;
    QTableWidget* tabElenco;
    QLabel* imgArticolo;
    QPushButton* comOk;
    QPushButton* comAnnulla;
    QPushButton* comAggiorna;
    QPushButton* comMenu;

    frmAiuto();

    // Shows the list modally over `attiva` and returns the row picked, empty when none.
    QStringList Mostra(QWidget* attiva, const QString& titolo, const QStringList& intestazioni,
                       const QString& testo, Lettore leggi,
                       const ImmagineAiuto& immagine = ImmagineAiuto());
    // Reads the rows again for the text in the search box; a reading error reaches the caller.
    void Aggiorna();
    // The window the open list belongs to.
    QWidget* Attiva() const { return m_attiva; }
    // Called by "&Menu".
    std::function<void()> richiestaMenu;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Aggiorna from a Qt handler (typing, "A&ggiorna"): an error is shown and the window stays
    // open with the rows it had.
    void AggiornaDaEvento();
    void Riempi(const std::vector<QStringList>& righe);
    void Scegli();
    void MostraImmagine();
    void DisponiImmagine();

    Lettore m_leggi;
    std::vector<QStringList> m_righe;
    QStringList m_scelta;
    QPointer<QWidget> m_attiva;
    ImmagineAiuto m_immagine;
};

// Shows the error being handled (call it from a catch block) with the program's error box, which
// the program installs; until then the error only goes to the log. An error of the box itself
// is swallowed: it runs under Qt handlers.
void MostraErroreAiuto();
// Installs the function that shows it; returns the one it replaces.
std::function<void()> InstallaErroreAiuto(std::function<void()> mostra);
