#include "main/help/TForm20.h"
#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SANE lit sa configuration une fois par programme : ce dossier, qui ne connaît que le moteur
// « test » de SANE, est en place avant la première numérisation. Les lectures y sont découpées,
// pour que la numérisation avance par petits pas qu'on voit et qu'on peut arrêter.
struct ConfigurationSane
{
    ConfigurationSane()
    {
        ecrit(dossier.filePath(QStringLiteral("dll.conf")), "test\n");
        ecrit(
            dossier.filePath(QStringLiteral("test.conf")),
            "number_of_devices 2\nmode Color\ndepth 8\nhand-scanner false\nthree-pass false\n"
            "three-pass-order RGB\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
            "resolution 50.0\ntest-picture \"Color pattern\"\ninvert-endianess false\nread-limit true\n"
            "read-limit-size 4096\nread-delay false\nread-delay-duration 1000\nread-status-code \"Default\"\n"
            "fuzzy-parameters false\nppl-loss 0\nnon-blocking false\nselect-fd false\n"
            "enable-test-options true\ngeometry_min 0.0\ngeometry_max 300.0\ngeometry_quant 1.0\n"
            "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
        qputenv("SANE_CONFIG_DIR", dossier.path().toLocal8Bit());
    }
    QTemporaryDir dossier;
};
const ConfigurationSane configuration;

// Conduit la prochaine fenêtre modale ouverte par `clic`.
void pendantLaFenetre(const std::function<void()>& clic, const std::function<void(QWidget*)>& conduite)
{
    // La fenêtre attendue vient après la boîte d'attente de la recherche des scanners.
    bool vue = false;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        QWidget* fenetre = QApplication::activeModalWidget();
        if (!fenetre || fenetre->objectName() == u"RechercheScanners")
            return;
        sonde.stop();
        vue = true;
        conduite(fenetre);
    });
    sonde.start(5);
    clic();
    EXPECT_TRUE(vue);
}

class NumerisationTest : public ::testing::Test
{
protected:
    void SetUp() override { form.setDossierBase(folder.path()); }

    // « Numériser en A4 » sur la source choisie, avec le mode et la résolution donnés ; `pendant`
    // voit la fenêtre d'avancement pendant que la page se lit.
    void numerise(const char* mode, int resolution, const std::function<void(QProgressDialog*)>& pendant = {})
    {
        pendantLaFenetre([&] { form.BitBtn2Click(); },
                         [&](QWidget* reglages) {
                             EXPECT_EQ(reglages->objectName(), QStringLiteral("ReglagesNumerisation"));
                             auto* modes = controle<QComboBox>(reglages, "ComboMode");
                             auto* resolutions = controle<QComboBox>(reglages, "ComboResolution");
                             modes->setCurrentIndex(modes->findData(QLatin1String(mode)));
                             resolutions->setCurrentIndex(resolutions->findData(resolution));
                             ASSERT_GE(resolutions->currentIndex(), 0);
                             if (pendant) {
                                 auto* sonde = new QTimer(&form);
                                 QObject::connect(sonde, &QTimer::timeout, [sonde, pendant] {
                                     auto* avancement =
                                         qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
                                     // Vu avant la moitié : la lecture est loin d'être finie.
                                     if (avancement && avancement->value() > 0 && avancement->value() < 500) {
                                         sonde->stop();
                                         pendant(avancement);
                                     }
                                 });
                                 sonde->start(5);
                             }
                             static_cast<QDialog*>(reglages)->accept();
                         });
    }

    TestAppFolder folder;
    DialoguesScript script;
    TForm20 form;
};

TEST_F(NumerisationTest, SourceChoisiePagesA4EnregistreeEnJpegEtImprimeeEnPdf)
{
    pendantLaFenetre([&] { form.BitBtn1Click(); },
                     [](QWidget* choix) {
                         auto* liste = controle<QListWidget>(choix, "ListeSources");
                         ASSERT_EQ(liste->count(), 2);
                         liste->setCurrentRow(1);
                         static_cast<QDialog*>(choix)->accept();
                     });
    EXPECT_EQ(form.source(), QStringLiteral("test:1"));

    numerise("Color", 75);
    const QImage image = form.image();
    ASSERT_FALSE(image.isNull());
    // A4 à 75 points par pouce.
    EXPECT_NEAR(image.width(), 620, 2);
    EXPECT_NEAR(image.height(), 877, 2);
    EXPECT_FALSE(image.allGray());
    EXPECT_FALSE(controle<QLabel>(&form, "Images1")->pixmap().isNull());
    EXPECT_TRUE(controle<QPushButton>(&form, "BitBtn3")->isEnabled());
    EXPECT_TRUE(controle<QPushButton>(&form, "BitBtn4")->isEnabled());

    // Le nom déjà pris est remplacé sans question.
    const QString chemin = folder.path(QStringLiteral("scans/SD-DUPONT-1.jpg"));
    ecrit(chemin, "ancien");
    form.setNomScan(QStringLiteral("SD-DUPONT-1"));
    script.choisit(chemin);
    form.BitBtn4Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(script.appels().size(), 1);
    const DialoguesScript::Appel& appel = script.appels().first();
    EXPECT_EQ(appel.genre, DialoguesScript::Genre::Enregistrer);
    EXPECT_EQ(appel.dossier, folder.path() + QStringLiteral("/scans/"));
    EXPECT_EQ(appel.nomPropose, QStringLiteral("SD-DUPONT-1"));
    EXPECT_EQ(appel.extension, QStringLiteral("jpg"));
    QImageReader lecteur(chemin);
    EXPECT_EQ(lecteur.format(), QByteArray("jpeg"));
    EXPECT_EQ(lecteur.size(), image.size());
    // Qualité 80 : le fichier est l'image codée à 80, pas à la qualité par défaut.
    QByteArray a80;
    QByteArray a95;
    {
        QBuffer b80(&a80);
        QBuffer b95(&a95);
        image.save(&b80, "JPG", 80);
        image.save(&b95, "JPG", 95);
    }
    EXPECT_EQ(contenu(chemin), a80);
    EXPECT_NE(a80, a95);

    // L'état d'une page : l'image étirée sur 199 × 286 mm d'une page A4.
    const QString pdf = folder.path(QStringLiteral("scan.pdf"));
    {
        QPdfWriter sortie(pdf);
        ASSERT_TRUE(form.imprimeVers(sortie));
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished());
    const QStringList lignes =
        QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3) << lignes.join(QLatin1Char('\n')).toStdString();
    const QStringList colonnes = lignes.at(2).simplified().split(QLatin1Char(' '));
    EXPECT_EQ(colonnes.at(3).toInt(), image.width());
    EXPECT_EQ(colonnes.at(4).toInt(), image.height());
    EXPECT_NEAR(colonnes.at(12).toDouble(), image.width() / (199 / 25.4), 1);
    EXPECT_NEAR(colonnes.at(13).toDouble(), image.height() / (286 / 25.4), 1);
}

TEST_F(NumerisationTest, NumerisationArreteeLaisseLImageVide)
{
    // Sans source choisie, la première trouvée sert. La fenêtre reste vivante pendant la lecture :
    // l'avancement s'y montre, et son bouton l'arrête.
    bool arretee = false;
    numerise("Color", 600, [&](QProgressDialog* avancement) {
        arretee = true;
        EXPECT_FALSE(controle<QPushButton>(&form, "BitBtn2")->isEnabled());
        const auto boutons = avancement->findChildren<QPushButton*>();
        ASSERT_EQ(boutons.size(), 1);
        EXPECT_EQ(boutons.first()->text(), QStringLiteral("Annuler"));
        boutons.first()->click();
    });
    EXPECT_TRUE(arretee);
    EXPECT_TRUE(form.image().isNull());
    EXPECT_TRUE(controle<QPushButton>(&form, "BitBtn2")->isEnabled());
    EXPECT_FALSE(controle<QPushButton>(&form, "BitBtn3")->isEnabled());
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(NumerisationTest, ImprimerSansImageLeDitPuisFerme)
{
    form.BitBtn3Click();
    EXPECT_EQ(script.textes(),
              QStringList{QStringLiteral("Aucun document scanné disponible pour l'impression")});
    EXPECT_EQ(script.appels().first().titre, QStringLiteral("Attention !"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
