#pragma once

class MenuClient;

// The suite's shared object that start-up hands to the help component. This program only
// creates it, sets its flag and gives it the host link; it keeps what it is given so that the
// component (and a test) can read it back.
class OggettoComune {
public:
    void ImpostaFlag(bool pbFlag) { m_flag = pbFlag; }
    void ImpostaMenu(MenuClient* pMenu) { m_menu = pMenu; }

    bool Flag() const { return m_flag; }
    MenuClient* Menu() const { return m_menu; }

private:
    bool m_flag = false;
    MenuClient* m_menu = nullptr;
};
