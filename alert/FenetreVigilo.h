// Vigilo : une petite fenêtre sans bordure, jaune pâle, qui montre les alertes du jour (ou
// « R.A.S. ») et se ferme d'elle-même, ou d'un clic sur sa croix.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QTextEdit;

class FenetreVigilo : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FenetreVigilo)

public:
    explicit FenetreVigilo(QWidget* parent = nullptr);

    void FormActivate();
    void OuvreFichiers();
    void UneAlerte();
    void PasDalerte();
    void Image1Click();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QTextEdit* Memo1 = nullptr;
    QTextEdit* Memo2 = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    bool m_active = false;
};
