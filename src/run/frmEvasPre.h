#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QPushButton;

// STAND-IN of the parameter form: it offers only what the frame uses of the real form (its
// launch fields, load state, unload and hand-over to the host), loads through the form
// framework like the real one, and has an "&Annulla" button, the user's road to the end of the
// program. The filters, the run and the lookups come with the real form.
class frmEvasPre : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
    Q_PROPERTY(int oiAbilRW MEMBER oiAbilRW)

public:
    QString osKeySec;
    QString osKeyLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osParam;
    int oiAbilRW = 1;  // read/write level set by the form framework

    QPushButton* ComAnnulla;

    frmEvasPre();

    // -1 from the start of the load and after a failed one, 1 after a good load, 0 before.
    int16_t oiLoadOk() const { return miLoadOk; }

    Q_INVOKABLE void Form_Load();
    // Hands the form's caption, name and secondary key to the host; errors reach the caller.
    Q_INVOKABLE void PassaA();
    // The lookup keys of the "txt" fields, called by name by the "..." buttons: the stand-in has
    // no fields, so no key has an effect.
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void ComAnnulla_Click();

    int16_t miLoadOk = 0;
};
