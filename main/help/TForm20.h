// Numérisation des courriers : une page A4 numérisée, montrée, imprimée ou enregistrée en JPEG dans
// scans/ sous le nom de la demande de remboursement en cours.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

class QPagedPaintDevice;
namespace Etats {
class Etat;
}
namespace Ui {
class TForm20;
}

class TForm20 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm20)

public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

    // Nom proposé pour l'enregistrement, et dossier dont scans/ reçoit les fichiers.
    void setNomScan(const QString& nom) { m_nomScan = nom; }
    const QString& nomScan() const { return m_nomScan; }
    void setDossierBase(const QString& dossier) { m_dossierBase = dossier; }

    // Source choisie (nom SANE) ; vide : la première trouvée.
    const QString& source() const { return m_source; }
    const QImage& image() const { return m_image; }

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

    // L'état d'une page : l'image étirée sur 199 × 286 mm, marges de 5 mm.
    bool imprimeVers(QPagedPaintDevice& sortie) const;
    // Octets JPEG de l'image, qualité 80.
    QByteArray jpeg() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montreImage(const QImage& image);
    Etats::Etat etat() const;

    std::unique_ptr<Ui::TForm20> ui;
    QString m_nomScan = QStringLiteral("scandefaut");
    QString m_dossierBase;
    QString m_source;
    QImage m_image;
};
