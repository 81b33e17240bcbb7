/*
 * Drives the refunds tab OngletRembours through its widgets, found by object name: the filter
 * boxes and fields, the sort buttons, the grid, the two total fields, the chart, the receipt
 * window TFormRembours and the text editor TForm5. SetUp fixes the clock and adds four accounts.
 * Each test adds its requests before calling montre, which builds and shows the page, so later
 * lookups and clicks find a live window. Grid contents and totals are checked against a SQLite
 * query run directly on the table's file. Message boxes are answered and recorded by
 * DialoguesScript, and files handed to other programs are recorded by OuverturesNotees.
 */
#include "main/refunds/OngletRembours.h"

#include "common/Horloge.h"
#include "main/letters/Rtf.h"
#include "main/letters/TForm5.h"
#include "main/refunds/ExportRembours.h"
#include "main/refunds/GraphiqueRembours.h"
#include "main/refunds/TFormRembours.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/OuverturesNotees.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

// This is today for every test; SetUp sets the clock to 10:00 on this day, so the default dates in
// the form and the reminder cut-off are predictable.
const QDate kAujourdhui(2024, 6, 20);
// Some names hold an apostrophe or a comma, and the random filters must still match them exactly.
const QStringList kComptes = {QStringLiteral("Dupont"), QStringLiteral("L'Hermite, Jean"),
                              QStringLiteral("O'Brien"), QStringLiteral("Martin, Paul")};
const QStringList kTypes = {QStringLiteral("ODR"), QStringLiteral("SOR"), QStringLiteral("PAR")};

// Dates are nine days apart going back: dateNumero(2) is 18 days before today, so a filter on one
// date picks a whole group of requests.
QDate dateNumero(int i)
{
    return kAujourdhui.addDays(-9 * i);
}

// Les lignes que rembours3 doit montrer, lues par une requête SQL écrite ici, sur le fichier même.
struct Attendu
{
    QStringList produits;
    // Sums are kept in whole cents, so adding many amounts does not pile up binary rounding
    // errors.
    qint64 centimesPrevus = 0;
    qint64 centimesReels = 0;
    // Tells an empty real total from a zero one: the field stays blank when no row has a real
    // amount.
    bool auMoinsUnReel = false;
    int lignes = 0;
};

// Reads the table's file read-only with sqlite3, bypassing Table entirely. The conditions in where
// use ? placeholders, filled from valeurs in order: doubles are bound as numbers and everything
// else as text, which is why dates pass through jourSql. SQLITE_TRANSIENT makes SQLite copy the
// text, because the temporary UTF-8 buffer dies at the end of the statement. Each amount is
// rounded to cents before it is added, so rows of 0.10 and 0.20 give exactly 30 cents, and null
// real amounts are skipped.
Attendu requeteDirecte(const QString& fichier, const QString& where, const QVariantList& valeurs)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QByteArray sql = (QStringLiteral("SELECT NomProduit, MontantPrevu, MontantReel FROM donnees") +
                            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (int i = 0; i < valeurs.size(); ++i) {
        const QVariant& v = valeurs[i];
        if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    Attendu a;
    while (sqlite3_step(st) == SQLITE_ROW) {
        a.produits << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        a.centimesPrevus += std::llround(sqlite3_column_double(st, 1) * 100);
        if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
            a.centimesReels += std::llround(sqlite3_column_double(st, 2) * 100);
            a.auMoinsUnReel = true;
        }
        ++a.lignes;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Sorted so that the grid's own order does not matter; verifie sorts the shown names too.
    a.produits.sort();
    return a;
}

// Year-month-day text, the form the date conditions compare the stored dates with.
QString jourSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString euros(qint64 centimes)
{
    // French formatting with two decimals, as the total fields show: 350 cents gives 3,50.
    return QLocale(QLocale::French, QLocale::France).toString(double(centimes) / 100, 'f', 2);
}

class OngletRemboursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Horloge::fixe(QDateTime(kAujourdhui, QTime(10, 0)));
        tables = ouvreTables(folder);
        for (const QString& nom : kComptes)
            ajouteEnregistrement(tables->TableComptes, {{Champs::Nom, nom}});
    }
    // Releases the fixed clock so that it does not carry over into later tests.
    void TearDown() override { Horloge::libere(); }

    Table& rembours() { return tables->TableRembours3; }

    void ajoute(const QString& produit, const QString& compte, const QString& type, const QDate& envoi,
                const QVariant& prevu, const QVariant& dateRembours = {}, const QVariant& reel = {})
    {
        // NomRembours is the product, a space and the first three letters of the account.
        ajouteEnregistrement(rembours(),
                             {{Champs::NomRembours, QString(produit + QStringLiteral(" ") + compte.left(3))},
                              {Champs::NomProduit, produit},
                              {Champs::Nom, compte},
                              {Champs::TyOffre, type},
                              {Champs::DateEnvoi, envoi},
                              {Champs::MontantPrevu, prevu},
                              {Champs::DateRembours, dateRembours},
                              {Champs::MontantReel, reel}});
    }

    // Soixante demandes tirées d'une graine fixe : montants au centime, une sur trois sans réponse.
    void remplisAuHasard()
    {
        // A fixed seed, so every run builds the same sixty requests.
        std::mt19937 alea(20240620);
        for (int i = 0; i < 60; ++i) {
            // alea() % 3 != 0 makes about two requests in three received; amounts run from 0.00 to
            // 99.99, sent dates range over dateNumero(0..5) and refund dates over
            // dateNumero(0..3).
            const bool recu = alea() % 3 != 0;
            ajoute(QStringLiteral("Produit %1").arg(i, 2, 10, QLatin1Char('0')), kComptes[alea() % 4],
                   kTypes[alea() % 3], dateNumero(int(alea() % 6)), double(alea() % 10000) / 100,
                   recu ? QVariant(dateNumero(int(alea() % 4))) : QVariant(),
                   recu ? QVariant(double(alea() % 10000) / 100) : QVariant());
        }
    }

    void montre()
    {
        page = std::make_unique<OngletRembours>(*tables, folder.path());
        form = std::make_unique<TFormRembours>();
        editeur = std::make_unique<TForm5>();
        page->lieFenetre(form.get());
        page->lieEditeur(editeur.get());
        page->show();
        // The grid needs a laid-out, exposed window before visualRect and simulated clicks can hit
        // the right cells.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->TabSheet7Show();
    }

    template <typename T> T* controle(const char* nom) { return ::controle<T>(page.get(), nom); }
    QTableView* grille() { return controle<QTableView>("DBGrid1"); }
    // Column 1 of the grid holds the product name.
    QStringList produitsMontres()
    {
        QStringList noms;
        for (int i = 0; i < grille()->model()->rowCount(); ++i)
            noms << grille()->model()->index(i, 1).data().toString();
        return noms;
    }
    QString totalPrevu() { return controle<QLineEdit>("DBEdit39")->text(); }
    QString totalReel() { return controle<QLineEdit>("DBEdit40")->text(); }
    // Clicking BitBtn32 is what applies the criteria in these tests.
    void filtre() { QTest::mouseClick(controle<QPushButton>("BitBtn32"), Qt::LeftButton); }

    // Checks the shown rows, both total fields and both chart values against one direct query with
    // the same conditions.
    void verifie(const QString& where, const QVariantList& valeurs, const std::string& cas)
    {
        const Attendu a = requeteDirecte(rembours().filePath(), where, valeurs);
        QStringList montres = produitsMontres();
        montres.sort();
        EXPECT_EQ(montres, a.produits) << cas;
        EXPECT_EQ(totalPrevu(), a.lignes ? euros(a.centimesPrevus) : QString()) << cas;
        EXPECT_EQ(totalReel(), a.auMoinsUnReel ? euros(a.centimesReels) : QString()) << cas;
        ASSERT_NE(page->graphique(), nullptr);
        // value_or(-1) turns a chart with no value into -1, so an empty selection must give no
        // value rather than zero.
        EXPECT_EQ(page->graphique()->valeur(GraphiqueRembours::MontantPrevu).value_or(-1),
                  a.lignes ? double(a.centimesPrevus) / 100 : -1)
            << cas;
        EXPECT_EQ(page->graphique()->valeur(GraphiqueRembours::MontantReel).value_or(-1),
                  a.auMoinsUnReel ? double(a.centimesReels) / 100 : -1)
            << cas;
    }

    // Clic simple sur une ligne : la fenêtre de réception s'ouvre, `dansLaFenetre` la manie.
    void ouvreLaLigne(int ligne, const std::function<void()>& dansLaFenetre)
    {
        bool vue = false;
        // The timer is queued before the click, so vue is true only if it fires while the click is
        // still being handled, inside an event loop that the open window runs. If the callback
        // left the window open, reject closes it so the click can return.
        QTimer::singleShot(0, form.get(), [&] {
            vue = form->isVisible();
            dansLaFenetre();
            if (form->isVisible())
                form->reject();
        });
        // Clicks the centre of the product cell in that row.
        const QRect rect = grille()->visualRect(grille()->model()->index(ligne, 1));
        QTest::mouseClick(grille()->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(vue);
    }
    template <typename T> T* dansForm(const char* nom) { return ::controle<T>(form.get(), nom); }

    TestAppFolder folder;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    std::unique_ptr<OngletRembours> page;
    std::unique_ptr<TFormRembours> form;
    std::unique_ptr<TForm5> editeur;
};

TEST_F(OngletRemboursTest, MontreLesSeptColonnesSousLeursTitres)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    montre();
    QStringList titres;
    for (int c = 0; c < grille()->model()->columnCount(); ++c)
        titres << grille()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titres,
              (QStringList{QStringLiteral("Type"), QStringLiteral("Produit"), QStringLiteral("Date d'envoi"),
                           QStringLiteral("Compte"), QStringLiteral("Mt Prevu"),
                           QStringLiteral("Date Rembours"), QStringLiteral("Mt Réel")}));
    // The sent date is shown as day/month/year.
    EXPECT_EQ(grille()->model()->index(0, 2).data().toString(), QStringLiteral("20/06/2024"));
    EXPECT_EQ(totalPrevu(), QStringLiteral("3,50"));
    // Nothing has been received, so the real total stays blank instead of showing 0,00.
    EXPECT_EQ(totalReel(), QString());
    EXPECT_EQ(controle<QPushButton>("BitBtn35")->toolTip(),
              QStringLiteral("Transfère les rembours effectués dans le tableur"));
}

// Trente filtres tirés au hasard, chaque critère actif ou non : la grille montre exactement les
// lignes de la requête directe, et les deux totaux sont ses sommes au centime.
TEST_F(OngletRemboursTest, TotauxEtGrilleSuiventLaRequeteDirecte)
{
    remplisAuHasard();
    montre();
    // Baseline with no criterion, which shows every request.
    verifie({}, {}, "sans critère");
    std::mt19937 alea(7);
    // Each criterion is on with a 35 % chance, so most runs combine a few of them.
    const auto actif = [&] { return alea() % 100 < 35; };
    // Half the time the bound is typed as whole euros (1234 cents gives 12 and the value 12.0),
    // otherwise as 12,34 and 12.34; the bound value always equals the typed text.
    const auto borne = [&]() -> std::pair<QString, double> {
        const int centimes = int(alea() % 10000);
        if (alea() % 2)
            return {QString::number(centimes / 100), double(centimes / 100)};
        return {euros(centimes), double(centimes) / 100};
    };
    for (int essai = 0; essai < 30; ++essai) {
        QStringList where;
        QVariantList valeurs;
        const auto coche = [&](const char* nom, bool on) { controle<QCheckBox>(nom)->setChecked(on); };
        // The fields are cleared first so a bound from the previous run does not linger. Both
        // bounds are strict. A ticked box whose two coin flips both failed adds no SQL condition,
        // so empty bound fields must be ignored.
        const auto montant = [&](const char* caseACocher, const char* mini, const char* maxi,
                                 const char* champ) {
            const bool on = actif();
            controle<QLineEdit>(mini)->clear();
            controle<QLineEdit>(maxi)->clear();
            if (on) {
                if (alea() % 2) {
                    const auto [texte, v] = borne();
                    controle<QLineEdit>(mini)->setText(texte);
                    where << QStringLiteral("%1 > ?").arg(QLatin1String(champ));
                    valeurs << v;
                }
                if (alea() % 2) {
                    const auto [texte, v] = borne();
                    controle<QLineEdit>(maxi)->setText(texte);
                    where << QStringLiteral("%1 < ?").arg(QLatin1String(champ));
                    valeurs << v;
                }
            }
            // Ticking after the values are set matters: setting a value ticks its box, as
            // SaisirUnCritereCocheSaCase shows, and this line then sets the state that is wanted.
            coche(caseACocher, on);
        };
        // Each criterion sets its widget even when it is off, so the page must ignore values whose
        // box is unticked.
        bool on = actif();
        const QDate envoi = dateNumero(int(alea() % 6));
        controle<QDateEdit>("DateTimePicker1")->setDate(envoi);
        coche("CheckBoxDate", on);
        if (on) {
            where << QStringLiteral("DateEnvoi = ?");
            valeurs << jourSql(envoi);
        }
        on = actif();
        const QString compte = kComptes[alea() % 4];
        controle<QComboBox>("DBLookupComboBox4")->setCurrentText(compte);
        coche("CheckBoxNom", on);
        if (on) {
            where << QStringLiteral("Nom = ?");
            valeurs << compte;
        }
        on = actif();
        const QString type = kTypes[alea() % 3];
        controle<QComboBox>("ComboBox1")->setCurrentText(type);
        coche("CheckBoxType", on);
        if (on) {
            where << QStringLiteral("TyOffre = ?");
            valeurs << type;
        }
        on = actif();
        const QDate recu = dateNumero(int(alea() % 4));
        controle<QDateEdit>("DateTimePicker2")->setDate(recu);
        coche("CheckBoxDate2", on);
        if (on) {
            where << QStringLiteral("DateRembours = ?");
            valeurs << jourSql(recu);
        }
        montant("CheckBoxmontant1", "Edit3", "Edit5", "MontantPrevu");
        montant("CheckBoxMontant2", "Edit6", "Edit7", "MontantReel");
        // Reminders pick unrefunded requests sent before today minus that many weeks. With 3 weeks
        // the cut-off is 21 days, so among dates 0, 9, 18, 27, 36 and 45 days back only the last
        // three qualify.
        on = actif();
        const int semaines = 1 + int(alea() % 6);
        controle<QSpinBox>("SpinBoxSemaines")->setValue(semaines);
        coche("CheckBoxRelances", on);
        if (on) {
            where << QStringLiteral("DateEnvoi < ? AND MontantReel IS NULL");
            valeurs << jourSql(kAujourdhui.addDays(-7 * semaines));
        }
        filtre();
        verifie(where.join(QStringLiteral(" AND ")), valeurs, "essai " + std::to_string(essai));
        // on now holds the reminder criterion; when it is used, the status bar starts with the
        // number of rows shown.
        if (on) {
            EXPECT_TRUE(controle<QStatusBar>("StatusBarRembours")
                            ->currentMessage()
                            .startsWith(QString::number(produitsMontres().size()) + QLatin1Char(' ')));
        }
    }
}

TEST_F(OngletRemboursTest, SaisirUnCritereCocheSaCase)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    ajoute(QStringLiteral("Lessive"), kComptes[1], QStringLiteral("SOR"), kAujourdhui, 8);
    montre();
    QComboBox* type = controle<QComboBox>("ComboBox1");
    type->setCurrentText(QStringLiteral("SOR"));
    // Choosing a type ticks its box without the test touching the check box itself.
    EXPECT_TRUE(controle<QCheckBox>("CheckBoxType")->isChecked());
    controle<QDateEdit>("DateTimePicker2")->setDate(kAujourdhui.addDays(-1));
    EXPECT_TRUE(controle<QCheckBox>("CheckBoxDate2")->isChecked());
    controle<QCheckBox>("CheckBoxDate2")->setChecked(false);
    const struct
    {
        const char* boite;
        const char* caseACocher;
    } montants[] = {{"Edit3", "CheckBoxmontant1"},
                    {"Edit5", "CheckBoxmontant1"},
                    {"Edit6", "CheckBoxMontant2"},
                    {"Edit7", "CheckBoxMontant2"}};
    for (const auto& m : montants) {
        controle<QCheckBox>(m.caseACocher)->setChecked(false);
        QLineEdit* boite = controle<QLineEdit>(m.boite);
        // Leaving an empty amount field must not tick the box; leaving it with a value does.
        emit boite->editingFinished();
        EXPECT_FALSE(controle<QCheckBox>(m.caseACocher)->isChecked()) << m.boite << " vide";
        boite->setText(QStringLiteral("1"));
        emit boite->editingFinished();
        EXPECT_TRUE(controle<QCheckBox>(m.caseACocher)->isChecked()) << m.boite;
        boite->clear();
        controle<QCheckBox>(m.caseACocher)->setChecked(false);
    }
    QComboBox* compte = controle<QComboBox>("DBLookupComboBox4");
    // The account list holds each account once.
    EXPECT_EQ(compte->count(), kComptes.size());
    compte->setCurrentIndex(1);
    // activated is emitted only for user choices, so the test emits it itself after
    // setCurrentIndex.
    emit compte->activated(1);
    EXPECT_TRUE(controle<QCheckBox>("CheckBoxNom")->isChecked());
    filtre();
    // With SOR and the second account ticked and the refund date unticked, only Lessive remains.
    EXPECT_EQ(produitsMontres(), QStringList{QStringLiteral("Lessive")});
    EXPECT_EQ(totalPrevu(), QStringLiteral("8,00"));
}

TEST_F(OngletRemboursTest, UneBorneQuiNestPasUnNombreEstEffacee)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    ajoute(QStringLiteral("Lessive"), kComptes[1], QStringLiteral("SOR"), kAujourdhui, 8);
    montre();
    controle<QLineEdit>("Edit3")->setText(QStringLiteral("abc"));
    controle<QLineEdit>("Edit5")->setText(QStringLiteral("5,5"));
    controle<QCheckBox>("CheckBoxmontant1")->setChecked(true);
    filtre();
    // The unparsable minimum is cleared and ignored, while 5,5 as the maximum keeps Savon at 3,50
    // and drops Lessive at 8.
    EXPECT_EQ(controle<QLineEdit>("Edit3")->text(), QString());
    EXPECT_EQ(produitsMontres(), QStringList{QStringLiteral("Savon")});
    EXPECT_EQ(totalPrevu(), QStringLiteral("3,50"));
}

TEST_F(OngletRemboursTest, LesSixOrdresSuiventLeursIndexDescendants)
{
    remplisAuHasard();
    montre();
    const struct
    {
        const char* bouton;
        const char* colonne;
    } ordres[] = {{"RadioButton21", "NomProduit"},   {"RadioButton22", "DateEnvoi"},
                  {"RadioButton25", "Nom"},          {"RadioButton26", "MontantPrevu"},
                  {"RadioButton27", "DateRembours"}, {"RadioButton28", "MontantReel"}};
    // The grid column of each button's field, in the same order as ordres.
    const int colonneGrille[] = {1, 2, 3, 4, 5, 6};
    int i = 0;
    for (const auto& o : ordres) {
        QTest::mouseClick(controle<QRadioButton>(o.bouton), Qt::LeftButton);
        // La colonne de l'ordre, lue dans la grille, ne croît jamais.
        Table lecture(rembours().filePath());
        lecture.open();
        const QString champ = QLatin1String(o.colonne);
        for (int ligne = 1; ligne < grille()->model()->rowCount(); ++ligne) {
            const QModelIndex avant = grille()->model()->index(ligne - 1, colonneGrille[i]);
            const QModelIndex apres = grille()->model()->index(ligne, colonneGrille[i]);
            const QVariant a = avant.data(Qt::EditRole);
            const QVariant b = apres.data(Qt::EditRole);
            // Amounts are compared as French numbers, dates as dates and the rest
            // case-insensitively, each time the previous row against the next.
            if (champ.startsWith(QLatin1String("Montant")))
                EXPECT_GE(QLocale(QLocale::French).toDouble(a.toString()),
                          QLocale(QLocale::French).toDouble(b.toString()))
                    << o.bouton << " ligne " << ligne;
            else if (champ.startsWith(QLatin1String("Date")))
                EXPECT_GE(a.toDate(), b.toDate()) << o.bouton << " ligne " << ligne;
            else
                EXPECT_GE(a.toString().compare(b.toString(), Qt::CaseInsensitive), 0) << o.bouton;
        }
        // Each order selects an index named idx plus the field, except Nom, whose index is
        // idxCompte.
        EXPECT_EQ(rembours().indexName(),
                  QStringLiteral("idx") + (champ == QLatin1String("Nom") ? QStringLiteral("Compte") : champ));
        ++i;
    }
    // Le filtre en vigueur reste sous un autre ordre.
    controle<QComboBox>("ComboBox1")->setCurrentText(QStringLiteral("PAR"));
    filtre();
    const int lignes = grille()->model()->rowCount();
    QTest::mouseClick(controle<QRadioButton>("RadioButton22"), Qt::LeftButton);
    // Switching the order after filtering on PAR keeps the same rows, all of type PAR.
    EXPECT_EQ(grille()->model()->rowCount(), lignes);
    for (int ligne = 0; ligne < lignes; ++ligne)
        EXPECT_EQ(grille()->model()->index(ligne, 0).data().toString(), QStringLiteral("PAR"));
}

TEST_F(OngletRemboursTest, MarquerRecuEcritMontantEtDateEtRefaitLesTotaux)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui.addDays(-30), 3.5);
    montre();
    ouvreLaLigne(0, [&] {
        EXPECT_EQ(dansForm<QLineEdit>("DBEdit1")->text(), QStringLiteral("Savon"));
        // The refund date starts at today, read from the fixed clock.
        EXPECT_EQ(dansForm<QDateEdit>("DateTimePicker1")->date(), kAujourdhui);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Gestion des remboursements"));
        QLineEdit* reel = dansForm<QLineEdit>("DBEdit6");
        QTest::keyClicks(reel, QStringLiteral("12,35"));
        dansForm<QDateEdit>("DateTimePicker1")->setDate(kAujourdhui.addDays(-2));
        // BitBtn1 saves the typed amount and the chosen date, then closes the window.
        QTest::mouseClick(dansForm<QPushButton>("BitBtn1"), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    rembours().first();
    // The typed 12,35 is stored as the number 12.35, and the totals and the chart follow without a
    // call to MiseAJourTotaux.
    EXPECT_EQ(rembours().value(Champs::MontantReel).toDouble(), 12.35);
    EXPECT_EQ(rembours().value(Champs::DateRembours).toDate(), kAujourdhui.addDays(-2));
    EXPECT_EQ(totalReel(), QStringLiteral("12,35"));
    EXPECT_EQ(page->graphique()->valeur(GraphiqueRembours::MontantReel), 12.35);
    EXPECT_EQ(page->graphique()->valeur(GraphiqueRembours::MontantPrevu), 3.5);
    EXPECT_EQ(page->tagGrille(), 0);
}

TEST_F(OngletRemboursTest, AbandonNeGardeRien)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    montre();
    ouvreLaLigne(0, [&] {
        QTest::keyClicks(dansForm<QLineEdit>("DBEdit6"), QStringLiteral("9"));
        // BitBtn2 abandons the entry: the typed 9 must not reach the table, which is back in
        // Browse state.
        QTest::mouseClick(dansForm<QPushButton>("BitBtn2"), Qt::LeftButton);
    });
    rembours().first();
    EXPECT_EQ(rembours().state(), Table::State::Browse);
    EXPECT_TRUE(rembours().isNull(Champs::MontantReel));
    EXPECT_TRUE(rembours().isNull(Champs::DateRembours));
    EXPECT_EQ(totalReel(), QString());
}

TEST_F(OngletRemboursTest, SuprimeRembours)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    ajoute(QStringLiteral("Lessive"), kComptes[1], QStringLiteral("SOR"), kAujourdhui, 8);
    montre();
    // The first run answers no and both requests stay; the second answers yes and row 0 goes.
    // Savon is what is left, so row 0 is Lessive under the grid's order.
    for (const bool oui : {false, true}) {
        DialoguesScript script;
        script.repond(oui);
        ouvreLaLigne(0, [&] {
            QTest::mouseClick(dansForm<QPushButton>("BitBtn3"), Qt::LeftButton);
            // The window stays open after the question either way; ouvreLaLigne then closes it.
            EXPECT_TRUE(form->isVisible());
        });
        ASSERT_EQ(script.appels().size(), 1);
        EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
        EXPECT_EQ(script.appels()[0].texte, QStringLiteral("Supprimer ce remboursement ?"));
        EXPECT_EQ(rembours().recordCount(), oui ? 1 : 2);
    }
    EXPECT_EQ(produitsMontres(), QStringList{QStringLiteral("Savon")});
    EXPECT_EQ(totalPrevu(), QStringLiteral("3,50"));
}

TEST_F(OngletRemboursTest, UneLigneSansProduitRenvoieALongletCourriers)
{
    ajoute(QString(), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    montre();
    DialoguesScript script;
    const QRect rect = grille()->visualRect(grille()->model()->index(0, 1));
    QTest::mouseClick(grille()->viewport(), Qt::LeftButton, {}, rect.center());
    // A request without a product never opens the receipt window, only the warning.
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention !"));
    EXPECT_EQ(
        script.appels()[0].texte,
        QStringLiteral("Opération non conforme, il faut entrer les remboursements par l'onglet courrier !"));
}

// Ctrl puis clic : la case se modifie sur place ; « Valider la saisie » écrit le montant tel qu'on
// l'a tapé, et les totaux restent exacts au centime.
TEST_F(OngletRemboursTest, SaisieDansLaGrilleAvecCtrlEtValider)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 0.1);
    ajoute(QStringLiteral("Lessive"), kComptes[1], QStringLiteral("SOR"), kAujourdhui, 0.2, kAujourdhui, 0.1);
    montre();
    const int ligne = produitsMontres().indexOf(QStringLiteral("Savon"));
    QTest::keyPress(grille(), Qt::Key_Control);
    // Pressing Ctrl on the grid sets tagGrille to 1, and the Ctrl-click then edits the cell in
    // place instead of opening the window.
    EXPECT_EQ(page->tagGrille(), 1);
    const QModelIndex caseReel = grille()->model()->index(ligne, 6);
    QTest::mouseClick(grille()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grille()->visualRect(caseReel).center());
    EXPECT_FALSE(form->isVisible());
    auto* editeur = qobject_cast<QLineEdit*>(grille()->indexWidget(caseReel));
    ASSERT_NE(editeur, nullptr);
    editeur->selectAll();
    QTest::keyClicks(editeur, QStringLiteral("0,2"));
    QAction* valider = page->findChild<QAction*>(QStringLiteral("Valider1"));
    ASSERT_NE(valider, nullptr);
    EXPECT_EQ(valider->text(), QStringLiteral("Valider la saisie"));
    // Valider1 writes the typed text as 0.2, shown as 0,20, and sets tagGrille back to 0.
    valider->trigger();
    EXPECT_EQ(page->tagGrille(), 0);
    ASSERT_TRUE(rembours().locate(Champs::NomProduit, QStringLiteral("Savon")));
    EXPECT_EQ(rembours().value(Champs::MontantReel).toDouble(), 0.2);
    EXPECT_EQ(rembours().text(Champs::MontantReel), QStringLiteral("0,20"));
    // The totals are recomputed explicitly: 0.1 + 0.2 planned and 0.2 + 0.1 real both give 0,30.
    page->MiseAJourTotaux();
    EXPECT_EQ(totalPrevu(), QStringLiteral("0,30"));
    EXPECT_EQ(totalReel(), QStringLiteral("0,30"));
    // 0,1 + 0,2 en doubles ne fait pas 0,3 : la somme se fait en centimes.
    EXPECT_EQ(page->graphique()->valeur(GraphiqueRembours::MontantReel), 0.3);
}

TEST_F(OngletRemboursTest, TailleGraphiqueDeuxFoisRevientAuDepart)
{
    montre();
    GraphiqueRembours* graphique = page->graphique();
    ASSERT_NE(graphique, nullptr);
    // Double-clicking switches between the small and the large rectangle, so two double-clicks
    // give back the starting one.
    EXPECT_EQ(graphique->geometry(), QRect(634, 490, 230, 130));
    EXPECT_EQ(graphique->toolTip(), QStringLiteral("Double-cliquez pour changer la taille du graphique"));
    QTest::mouseDClick(graphique, Qt::LeftButton);
    EXPECT_EQ(graphique->geometry(), QRect(128, 230, 740, 390));
    QTest::mouseDClick(graphique, Qt::LeftButton);
    EXPECT_EQ(graphique->geometry(), QRect(634, 490, 230, 130));
}

TEST_F(OngletRemboursTest, LesSemainesDesRelancesSontGardees)
{
    montre();
    // Eight weeks by default; a second page created afterwards reads back the 3 set on the first
    // one once TabSheet7Show has run.
    EXPECT_EQ(controle<QSpinBox>("SpinBoxSemaines")->value(), 8);
    controle<QSpinBox>("SpinBoxSemaines")->setValue(3);
    OngletRembours autre(*tables, folder.path());
    autre.TabSheet7Show();
    EXPECT_EQ(::controle<QSpinBox>(&autre, "SpinBoxSemaines")->value(), 3);
}

} // namespace

// ------------------------------------------------------------------ exports

int lignesDeDonnees(const QString& classeur)
{
    // Counts the rows of the first sheet after the template's header rows, so a workbook fresh
    // from the template gives 0.
    return int(Classeurs::LitXls(classeur).feuilles.first().lignes.size()) -
           Remboursements::kPremiereLigneDonnees;
}

TEST_F(OngletRemboursTest, BoutonsDuTableurCopientArchiventEtOuvrent)
{
    // Five requests, of which the first three are received.
    for (int i = 0; i < 5; ++i)
        ajoute(QStringLiteral("Produit %1").arg(i), kComptes[0], QStringLiteral("ODR"), dateNumero(i),
               2.5 + i, i < 3 ? QVariant(kAujourdhui) : QVariant(), i < 3 ? QVariant(1.25 + i) : QVariant());
    montre();
    OuverturesNotees ouvertures;
    DialoguesScript script;
    const QString archives = folder.path(Remboursements::kClasseurArchives);
    const QString copie = folder.path(Remboursements::kClasseurCopie);

    // Sans classeur ni modèle, rien n'est écrit ni retiré.
    const QString modele = folder.path(Remboursements::kModeleArchives);
    const QByteArray octetsModele = contenu(modele);
    // Removing the template leaves nothing to start a workbook from, so archiving only shows the
    // warning; the saved bytes put the template back afterwards.
    ASSERT_TRUE(QFile::remove(modele));
    controle<QPushButton>("BitBtn35")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Attention!"));
    EXPECT_EQ(
        script.appels()[0].texte,
        QStringLiteral("Excel n'est pas présent sur votre ordinateur, vous pouvez utiliser le mode texte"));
    EXPECT_EQ(rembours().recordCount(), 5);
    EXPECT_FALSE(QFile::exists(archives));
    ecrit(modele, octetsModele);

    // « Cop. » et « Arch. » créent le classeur manquant depuis le modèle et le confient au tableur.
    controle<QPushButton>("RbButton13")->click();
    // Each opening is recorded as a file URL, the copy first and then the archive, and the new
    // copy holds no data rows yet.
    controle<QPushButton>("BitBtn36")->click();
    EXPECT_EQ(ouvertures.adresses,
              (QStringList{QUrl::fromLocalFile(copie).toString(), QUrl::fromLocalFile(archives).toString()}));
    EXPECT_EQ(lignesDeDonnees(copie), 0);

    script.oublieAppels();
    controle<QPushButton>("RbButton11")->click();
    // Copying writes all five rows and keeps them in the table.
    EXPECT_EQ(script.textes(), QStringList{QStringLiteral("5 rembours ont été copiés.")});
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Copie terminé !"));
    EXPECT_EQ(lignesDeDonnees(copie), 5);
    EXPECT_EQ(rembours().recordCount(), 5);

    script.oublieAppels();
    controle<QPushButton>("BitBtn35")->click();
    // Archiving takes only the three received requests and leaves Produit 3 and 4.
    EXPECT_EQ(script.textes(), QStringList{QStringLiteral("3 fiches ont été archivées.")});
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Archivage terminé !"));
    EXPECT_EQ(produitsMontres(), (QStringList{QStringLiteral("Produit 3"), QStringLiteral("Produit 4")}));

    script.oublieAppels();
    script.repond(false);
    // BitBtn84 asks first: answered no, it changes nothing; answered yes, it archives the
    // remaining two and empties the table.
    controle<QPushButton>("BitBtn84")->click();
    EXPECT_EQ(script.textes(),
              QStringList{
                  QStringLiteral("Cette opération videra toutes les données de la table remboursements !")});
    EXPECT_EQ(rembours().recordCount(), 2);
    script.oublieAppels();
    script.repond(true);
    controle<QPushButton>("BitBtn84")->click();
    EXPECT_EQ(script.textes().constLast(), QStringLiteral("2 fiches ont été archivées."));
    EXPECT_EQ(rembours().recordCount(), 0);
    EXPECT_EQ(produitsMontres(), QStringList());
    const QList<Classeurs::Ligne> lignes = Classeurs::LitXls(archives).feuilles.first().lignes;
    ASSERT_EQ(lignes.size(), 8);
    QStringList ordre;
    for (int l = 3; l < 8; ++l)
        ordre << lignes.at(l).at(1).toString();
    // Each batch is inserted above the earlier one and in reverse: the first archive wrote 2, 1,
    // 0, and the second put 4, 3 above them.
    EXPECT_EQ(ordre, (QStringList{QStringLiteral("Produit 4"), QStringLiteral("Produit 3"),
                                  QStringLiteral("Produit 2"), QStringLiteral("Produit 1"),
                                  QStringLiteral("Produit 0")}));
}

TEST_F(OngletRemboursTest, ClasseurAbimeNiOuvertNiRemplace)
{
    montre();
    OuverturesNotees ouvertures;
    DialoguesScript script;
    const QString archives = folder.path(Remboursements::kClasseurArchives);
    ecrit(archives, "pas un classeur");
    // A damaged archive gives the same warning and is neither opened nor overwritten.
    controle<QPushButton>("BitBtn36")->click();
    EXPECT_EQ(script.textes(),
              QStringList{QStringLiteral(
                  "Excel n'est pas présent sur votre ordinateur, vous pouvez utiliser le mode texte")});
    EXPECT_TRUE(ouvertures.adresses.isEmpty());
    EXPECT_EQ(contenu(archives), QByteArray("pas un classeur"));
}

// Archivage en texte : l'éditeur se ferme sans enregistrer, les demandes sont pourtant dans le
// document ; « Arch. » le rouvre.
TEST_F(OngletRemboursTest, ArchiveTexteGardeLesDemandesQuandOnNEnregistrePas)
{
    for (int i = 0; i < 20; ++i)
        ajoute(QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0')), kComptes[1],
               QStringLiteral("SOR"), dateNumero(i), 3.0 + i);
    montre();
    DialoguesScript script;
    QString montre;
    // Runs inside the editor's event loop: it notes the shown text, answers no to saving and
    // quits.
    QTimer::singleShot(0, editeur.get(), [&] {
        montre = editeur->texte()->toPlainText();
        script.repond(false);
        editeur->Quitter1Click();
    });
    controle<QPushButton>("RbButton15")->click();
    // All twenty are archived although none is received.
    EXPECT_EQ(rembours().recordCount(), 0);
    ASSERT_GE(script.appels().size(), 1);
    EXPECT_EQ(script.appels()[0].titre, QStringLiteral("Archivage terminé !"));
    EXPECT_EQ(script.appels()[0].texte, QStringLiteral("20 rembours ont été archivés."));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(montre.contains(QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0'))));
    QTextDocument ecrit;
    Courriers::LitRtf(contenu(folder.path(Remboursements::kDocumentArchives)), ecrit);
    EXPECT_EQ(ecrit.toPlainText(), montre);
    // The editor keeps the archive document's name as its own.
    EXPECT_EQ(editeur->nomDialogue(), Remboursements::kDocumentArchives);

    QString vu;
    QTimer::singleShot(0, editeur.get(), [&] {
        vu = editeur->texte()->toPlainText();
        script.repond(false);
        editeur->Quitter1Click();
    });
    // RbButton17 reopens the archive document in the editor, with the same text.
    controle<QPushButton>("RbButton17")->click();
    EXPECT_EQ(vu, montre);
}

TEST_F(OngletRemboursTest, ArchiveRemboursDeLaFenetreDeReception)
{
    ajoute(QStringLiteral("Savon"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 3.5);
    ajoute(QStringLiteral("Shampooing"), kComptes[0], QStringLiteral("ODR"), kAujourdhui, 4.5);
    ASSERT_TRUE(QFile::copy(folder.path(Remboursements::kModeleArchives),
                            folder.path(Remboursements::kClasseurArchives)));
    montre();
    DialoguesScript script;
    // Row 1 is Shampooing; since it has no refund, BitBtn4 first asks whether to archive it.
    ouvreLaLigne(1, [&] {
        script.repond(true);
        dansForm<QPushButton>("BitBtn4")->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(script.textes(), QStringList{QStringLiteral(
                                   "Ce produit n'a pas été encore remboursé, voulez-vous l'archiver ?")});
    EXPECT_EQ(produitsMontres(), QStringList{QStringLiteral("Savon")});
    const QList<Classeurs::Ligne> lignes =
        Classeurs::LitXls(folder.path(Remboursements::kClasseurArchives)).feuilles.first().lignes;
    // The template rows plus the archived request, with the product in column B and the planned
    // amount 4.5 in column E.
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(lignes.at(3).at(1), QStringLiteral("Shampooing"));
    EXPECT_EQ(lignes.at(3).at(4).toDouble(), 4.5);
}
