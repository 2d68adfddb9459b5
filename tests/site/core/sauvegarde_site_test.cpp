// The save core on a small site processed through the real engine: the
// staged save under faults, file names that are not UTF-8, pages with a
// byte-order mark, and every page's charset through the save, with and
// without HTML Tidy.
#include "site/core/sauvegarde_site.h"

#include <iconv.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <thread>

#include "app/core/textes.h"
#include "engine/analyse_outils.h"
#include "engine/reecriture_pages.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/traitement_site.h"
#include "site/core/verrou_fichier.h"
#include "temoin_ouvertures.h"

// Allocations of this many bytes or more fail while it is not 0: a save
// that runs out of memory on one page.
std::atomic<std::size_t> seuil_allocation_refusee{0};

void* operator new(std::size_t taille) {
  const std::size_t seuil = seuil_allocation_refusee.load(std::memory_order_relaxed);
  if (seuil != 0 && taille >= seuil) throw std::bad_alloc();
  if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
  throw std::bad_alloc();
}

namespace cassora::test {
namespace {

class SauvegardeSite : public AnalyseTest {
 protected:
  void SetUp() override {
    AnalyseTest::SetUp();
    langue_interface = langue_anglais;
  }
  // Processes a site made of the given files; true when the analysis ran.
  bool traiter(const std::map<std::string, std::string>& fichiers, bool xhtml = false) {
    installer_services_moteur();
    site_ = racine_ / "site";
    for (const auto& [nom, texte] : fichiers) ecrire_fichier(site_ / nom, texte);
    etat_projet().dossier_site = site_.generic_string() + "/";
    etat_projet().convertir_xhtml = xhtml;
    return copier_et_analyser_site();
  }
  OptionsSauvegarde options(const fs::path& sortie) const {
    OptionsSauvegarde o;
    o.dossier_sortie = sortie.generic_string();
    o.dossier_travail = etat_projet().dossier_travail;
    o.dossier_site = site_.generic_string();
    o.convertir_xhtml = etat_projet().convertir_xhtml;
    o.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
    return o;
  }
  void TearDown() override {
    services_page() = services_page_par_defaut();
    AnalyseTest::TearDown();
    // Names that are not UTF-8 are beyond QTemporaryDir's clean-up.
    std::error_code ignoree;
    fs::remove_all(racine_, ignoree);
  }
  fs::path site_;  // the opened site, set by traiter
};

constexpr const char* page_simple =
    "<html><head><title>T</title></head><body><p>Hello <b>world</b></p></body></html>";

// Nothing of a save is left beside its output folder.
bool etape_restee(const fs::path& sortie) {
  for (const auto& e : fs::directory_iterator(sortie.parent_path()))
    if (e.path().filename().string().ends_with(suffixe_dossier_etape)) return true;
  return false;
}

// A page too big for the memory left fails the save, on a worker thread
// (plain HTML, many pages) or on this one (plain HTML with one core to run
// on, and XHTML): the program goes on, the destination is not created and
// nothing is left beside it. In plain HTML the message names the page, on
// one core as on many.
TEST_F(SauvegardeSite, PageOutOfMemoryFailsTheSaveAndTheProgramGoesOn) {
  std::map<std::string, std::string> fichiers;
  for (int i = 0; i < 40; ++i) fichiers["p" + std::to_string(i) + ".htm"] = page_simple;
  std::string grande = "<html><head><title>G</title></head><body>";
  while (grande.size() < (3u << 20)) grande += "<p>Texte <b>gras</b> et suite.</p>\n";
  grande += "</body></html>";
  fichiers["p20x.htm"] = grande;
  struct Cas {
    const char* nom;
    bool xhtml;
    bool un_coeur;  // the program confined to one core: the pages on this thread
  };
  for (const Cas& cas :
       {Cas{"html", false, false}, Cas{"html, one core", false, true}, Cas{"xhtml", true, false}}) {
    SCOPED_TRACE(cas.nom);
    const bool xhtml = cas.xhtml;
    fs::remove_all(racine_ / "site");
    ASSERT_TRUE(traiter(fichiers, xhtml));
    const fs::path sortie = racine_ / "sortie";
    cpu_set_t coeurs;
    ASSERT_EQ(::sched_getaffinity(0, sizeof coeurs, &coeurs), 0);
    if (cas.un_coeur) {
      cpu_set_t un;
      CPU_ZERO(&un);
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &coeurs)) {
          CPU_SET(c, &un);
          break;
        }
      ASSERT_EQ(::sched_setaffinity(0, sizeof un, &un), 0);
    }
    seuil_allocation_refusee = 2u << 20;
    const ResultatSauvegarde r = enregistrer_site(options(sortie));
    seuil_allocation_refusee = 0;
    ASSERT_EQ(::sched_setaffinity(0, sizeof coeurs, &coeurs), 0);
    EXPECT_FALSE(r.reussi);
    EXPECT_FALSE(r.message.isEmpty());
    if (!xhtml) {
      EXPECT_NE(r.message.indexOf(QStringLiteral("p20x.htm")), -1) << r.message.toStdString();
    }
    EXPECT_FALSE(fs::exists(sortie));
    EXPECT_FALSE(etape_restee(sortie));
  }
}

TEST_F(SauvegardeSite, SitePageNamedLikeAScratchPageIsKept) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {"ca1.htm", page_simple}}));
  const auto avant = contenu_dossier(site_);

  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_TRUE(fs::exists(sortie / "ca1.htm"));
  EXPECT_NE(lire_fichier(sortie / "ca1.htm").find("world"), std::string::npos);
  EXPECT_FALSE(fs::exists(sortie / "ca7.htm"));
  EXPECT_TRUE(fs::exists(sortie / "CSScassora" / "cassora.css"));
  EXPECT_EQ(contenu_dossier(site_), avant);
  EXPECT_FALSE(etape_restee(sortie));
}

// A page whose name holds "**" (a Linux name can) has its preview copy
// left out like any other, and no file or folder whose name is a piece of
// that name is left out with it.
TEST_F(SauvegardeSite, PageNameHoldingStarsLeavesOutItsPreviewCopyAndNothingElse) {
  const std::string avec_lien =
      "<html><head><title>T</title></head><body><p><img src=\"images/logo.gif\"> "
      "<a href=\"http://example.org/\">Dehors</a> <b>gras</b></p></body></html>";
  ASSERT_TRUE(traiter({{"images/logo.gif", "GIF89a"},
                       {"images**x.htm", avec_lien},
                       {"xxw.htm", page_simple},
                       {"index.htm", avec_lien}}));
  ASSERT_TRUE(fs::exists(fs::path(etat_projet().dossier_travail) / "images**xxw.htm"));

  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_EQ(lire_fichier(sortie / "images/logo.gif"), "GIF89a");
  EXPECT_NE(lire_fichier(sortie / "xxw.htm").find("world"), std::string::npos);
  EXPECT_NE(lire_fichier(sortie / "images**x.htm").find("Dehors"), std::string::npos);
  EXPECT_FALSE(fs::exists(sortie / "images**xxw.htm"));
  EXPECT_FALSE(fs::exists(sortie / "indexxw.htm"));
}

// Pages Tidy mends as it converts them (an empty span of the page's own, a
// span of the page's around paragraphs, a coloured entry of a list box,
// whose tags a browser ignores) are saved as XHTML, with their text.
TEST_F(SauvegardeSite, XhtmlSaveTakesWhatTidyMends) {
  const std::string tete = "<html><head><title>T</title></head><body>";
  ASSERT_TRUE(traiter(
      {{"vide.htm", tete + "<p>Un <span class=\"ancre\"></span> deux <b>gras</b></p></body></html>"},
       {"blocs.htm", tete + "<span class=\"intro\"><p>Premier</p><p>Second <font color=red>rouge"
                            "</font></p></span></body></html>"},
       {"liste.htm", tete + "<form><select><option><font color=red>Choix</font></option>"
                            "</select></form><p>Fin <i>penche</i></p></body></html>"}},
      true));
  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  for (const auto& [page, texte] : {std::pair{"vide.htm", "gras"}, std::pair{"blocs.htm", "rouge"},
                                    std::pair{"liste.htm", "Choix"}}) {
    const std::string saved = lire_fichier(sortie / page);
    EXPECT_NE(saved.find("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0"), std::string::npos) << page;
    EXPECT_NE(saved.find(texte), std::string::npos) << page;
  }
}

// A site file deep enough that its path in the staging folder would pass
// the system's limit refuses the save before anything is written, though
// the output's own path is short enough; beside a shorter output the same
// site saves with that file.
TEST_F(SauvegardeSite, WorkFileWhosePathWouldBeTooLongRefusesTheSaveFirst) {
  std::string profond;
  for (int i = 0; i < 17; ++i) profond += std::string(200, static_cast<char>('a' + i)) + "/";
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {profond + "image.gif", "GIF89a"}}));

  fs::path parent = racine_ / "sorties";
  for (int i = 0; i < 3; ++i) parent /= std::string(200, 'p');
  fs::create_directories(parent);
  const fs::path sortie = parent / "sortie";
  ASSERT_LT(sortie.native().size() + profond.size(), 4096u);
  ResultatSauvegarde r;
  std::vector<std::string> vus;
  {
    TemoinOuvertures temoin({parent.string()});
    r = enregistrer_site(options(sortie));
    vus = temoin.evenements();
  }
  EXPECT_FALSE(r.reussi);
  const QString attendu =
      QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(sortie.string()))) +
      QStringLiteral(": ") + raison_systeme(ENAMETOOLONG);
  EXPECT_TRUE(r.message.endsWith(attendu)) << r.message.toStdString();
  for (const std::string& vu : vus)
    EXPECT_FALSE(vu.starts_with("create") || vu.starts_with("write")) << vu;
  EXPECT_FALSE(fs::exists(sortie));

  const fs::path courte = racine_ / "courte";
  const ResultatSauvegarde ok = enregistrer_site(options(courte));
  ASSERT_TRUE(ok.reussi) << ok.message.toStdString();
  EXPECT_EQ(lire_fichier(courte / (profond + "image.gif")), "GIF89a");
}

TEST_F(SauvegardeSite, OutputInsideTheSiteIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const auto avant = contenu_dossier(site_);

  const ResultatSauvegarde r = enregistrer_site(options(site_ / "copie"));
  EXPECT_FALSE(r.reussi);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(contenu_dossier(site_), avant);
  EXPECT_FALSE(fs::exists(site_ / "copie"));
}

// Names that are not UTF-8 (an old Windows site in Latin-1) and a page that
// opens with a UTF-8 byte-order mark are analysed and saved like any other.
TEST_F(SauvegardeSite, Latin1NamesAndByteOrderMarkPagesAreSaved) {
  const std::string bom = "\xEF\xBB\xBF";
  ASSERT_TRUE(traiter({{"caf\xE9.html", page_simple},
                       {"d\xE9/page.htm", page_simple},
                       {"bom.htm", bom + page_simple}}));
  for (const auto& page : etat_pages().tableau_pages)
    EXPECT_EQ(page.statut_page, texte_fixe(id_fixe::statut_nouveau).toStdString()) << page.nom_page;

  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  for (const char* nom : {"caf\xE9.html", "d\xE9/page.htm", "bom.htm"}) {
    const std::string page = lire_fichier(sortie / nom);
    EXPECT_NE(page.find("<span class=\""), std::string::npos) << nom;
    EXPECT_EQ(page.find("<span id="), std::string::npos) << nom;
  }
  EXPECT_TRUE(lire_fichier(sortie / "bom.htm").starts_with(bom));
}

// ---- Faults: the earlier save stays as it was ---------------------------------

// A private mount table for the test process, so that a small or read-only
// file system can be mounted without touching the machine's: as the
// super-user, or as any user where user namespaces are allowed.
bool montages_prives() {
  static const bool possible = [] {
    if (::geteuid() != 0) {
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    } else if (::unshare(CLONE_NEWNS) != 0) {
      return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return possible;
}

// The page with a mark that makes the Tidy worker misbehave on purpose
// (see poste_tidy) while CASSORA_TIDY_ESSAI names a folder.
std::string page_marquee(const std::string& marque) {
  std::string page = page_simple;
  page.insert(page.find("<p>"), "<!--essai:" + marque + "-->");
  return page;
}

// Sets CASSORA_TIDY_ESSAI for the workers started while it lives: each
// records its process id (and the child a hanging one starts) in `dossier`.
class EssaiTidy {
 public:
  explicit EssaiTidy(const fs::path& dossier) : dossier_(dossier) {
    fs::create_directories(dossier_);
    ::setenv("CASSORA_TIDY_ESSAI", dossier_.c_str(), 1);
  }
  ~EssaiTidy() { ::unsetenv("CASSORA_TIDY_ESSAI"); }
  std::vector<pid_t> processus() const {
    std::vector<pid_t> pids;
    for (const auto& e : fs::directory_iterator(dossier_))
      pids.push_back(static_cast<pid_t>(std::stol(e.path().filename().string())));
    return pids;
  }

 private:
  fs::path dossier_;
};

bool processus_vivant(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_texte, nom, etat;
  if (!(stat >> pid_texte >> nom >> etat)) return false;
  return etat != "Z";
}

// Runs `action` as an ordinary user where the test runs as the super-user
// (who reads any file whatever its mode): everything below `racine` is
// given to that user first, and taken back after.
template <typename Action>
void en_utilisateur_ordinaire(const fs::path& racine, Action action) {
  if (::geteuid() != 0) {
    action();
    return;
  }
  constexpr uid_t personne = 65534;
  const auto donner = [&racine](uid_t uid) {
    ::lchown(racine.c_str(), uid, uid);
    for (const auto& e : fs::recursive_directory_iterator(racine))
      ::lchown(e.path().c_str(), uid, uid);
  };
  donner(personne);
  ASSERT_EQ(::setegid(personne), 0);
  ASSERT_EQ(::seteuid(personne), 0);
  action();
  ASSERT_EQ(::seteuid(0), 0);
  ASSERT_EQ(::setegid(0), 0);
  donner(0);
}

enum class Faute {
  tidy_absent,
  disque_plein,
  lecture_seule,
  image_illisible,
  sortie_en_lecture_seule,
  sortie_montee,
  sortie_montee_sur_elle
};

// What the message must name besides the reason.
enum class Nomme { rien, sortie, image_du_site };

struct CasFaute {
  const char* nom;
  Faute faute;
  int raison;  // the interface text the message must hold
  Nomme nomme = Nomme::rien;
};

// A save test that may mount a file system of its own at montage_.
class SauvegardeAvecMontage : public SauvegardeSite {
 protected:
  void TearDown() override {
    if (!montage_.empty()) ::umount2(montage_.c_str(), MNT_DETACH);
    SauvegardeSite::TearDown();
  }
  std::string montage_;
};

class FautesSauvegarde : public SauvegardeAvecMontage,
                         public ::testing::WithParamInterface<CasFaute> {};

TEST_P(FautesSauvegarde, EarlierSaveStaysAndTheMessageNamesTheCause) {
  const CasFaute& cas = GetParam();
  const bool xhtml = cas.faute == Faute::tidy_absent;
  fs::path volume = racine_ / "volume";
  fs::create_directories(volume);
  const bool montage = cas.faute == Faute::disque_plein || cas.faute == Faute::lecture_seule ||
                       cas.faute == Faute::sortie_montee ||
                       cas.faute == Faute::sortie_montee_sur_elle;
  if (montage && !montages_prives()) GTEST_SKIP() << "no private mount table here";
  if (cas.faute == Faute::disque_plein || cas.faute == Faute::lecture_seule) {
    if (!montages_prives()) GTEST_SKIP() << "no private mount table here";
    // Room for one save, not for two.
    if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "tmpfs cannot be mounted here";
    montage_ = volume.string();
  }
  std::map<std::string, std::string> site{
      {"index.htm", page_simple},
      {"sous/page.htm", page_simple},
      {"image.gif", std::string(150 * 1024, 'G')}};
  ASSERT_TRUE(traiter(site, xhtml));
  const fs::path sortie = volume / "sortie";
  OptionsSauvegarde o = options(sortie);
  const ResultatSauvegarde premier = enregistrer_site(o);
  ASSERT_TRUE(premier.reussi) << premier.message.toStdString();
  const auto avant = contenu_dossier(sortie);

  const fs::path outils = racine_ / "outils";
  fs::create_directories(outils);
  o.delai_tidy_ms = 1000;
  switch (cas.faute) {
    case Faute::tidy_absent:
      o.chemin_tidy = QString::fromStdString((outils / "absent").string());
      break;
    case Faute::lecture_seule:
      ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=256k"), 0);
      break;
    case Faute::image_illisible:
      fs::permissions(travail_ / "image.gif", fs::perms::none);
      break;
    case Faute::sortie_en_lecture_seule:
      fs::permissions(sortie, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec);
      break;
    case Faute::sortie_montee: {
      // A file system of its own holding the earlier save.
      const fs::path copie = racine_ / "copie_sortie";
      fs::copy(sortie, copie, fs::copy_options::recursive);
      ASSERT_EQ(::mount("tmpfs", sortie.c_str(), "tmpfs", 0, "size=1m"), 0);
      montage_ = sortie.string();
      fs::copy(copie, sortie, fs::copy_options::recursive);
      break;
    }
    case Faute::sortie_montee_sur_elle:
      ASSERT_EQ(::mount(sortie.c_str(), sortie.c_str(), nullptr, MS_BIND, nullptr), 0);
      montage_ = sortie.string();
      break;
    default:
      break;
  }
  const auto droits_avant = fs::status(sortie).permissions();
  // The work folder changed since the first save, as an edit changes it.
  ecrire_fichier(travail_ / "nouveau.gif", std::string(8 * 1024, 'N'));

  ResultatSauvegarde r;
  if (cas.faute == Faute::image_illisible)
    en_utilisateur_ordinaire(racine_, [&] { r = enregistrer_site(o); });
  else
    r = enregistrer_site(o);
  EXPECT_FALSE(r.reussi);
  EXPECT_TRUE(r.message.startsWith(texte_langue(texte_sauvegarde_echouee))) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(texte_langue(cas.raison))) << r.message.toStdString();
  EXPECT_FALSE(r.message.contains(QStringLiteral("End of this project")));
  // The file named is one the user knows, never the staging folder or the
  // work copy.
  const auto natif = [](const fs::path& chemin) {
    return QDir::toNativeSeparators(QString::fromStdString(chemin.string()));
  };
  EXPECT_FALSE(r.message.contains(QString::fromLatin1(suffixe_dossier_etape.data(),
                                                      suffixe_dossier_etape.size())))
      << r.message.toStdString();
  EXPECT_FALSE(r.message.contains(natif(travail_))) << r.message.toStdString();
  switch (cas.nomme) {
    case Nomme::rien:
      break;
    case Nomme::sortie:
      EXPECT_TRUE(r.message.contains(natif(sortie) + QStringLiteral(": "))) << r.message.toStdString();
      break;
    case Nomme::image_du_site:
      EXPECT_TRUE(r.message.contains(natif(site_ / "image.gif"))) << r.message.toStdString();
      break;
  }
  EXPECT_EQ(contenu_dossier(sortie), avant);
  EXPECT_EQ(fs::status(sortie).permissions(), droits_avant);
  EXPECT_FALSE(etape_restee(sortie));
  for (const auto& e : fs::directory_iterator(sortie.parent_path()))
    EXPECT_FALSE(e.path().filename().string().ends_with(suffixe_verrou_sortie)) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FautesSauvegarde,
    ::testing::Values(
        CasFaute{"TidyMissing", Faute::tidy_absent, texte_tidy_absent},
        CasFaute{"DiskFull", Faute::disque_plein, texte_disque_plein, Nomme::sortie},
        CasFaute{"ReadOnlyOutput", Faute::lecture_seule, texte_lecture_seule, Nomme::sortie},
        CasFaute{"UnreadableImage", Faute::image_illisible, texte_permission,
                 Nomme::image_du_site},
        CasFaute{"ReadOnlyOutputFolder", Faute::sortie_en_lecture_seule,
                 texte_sortie_lecture_seule, Nomme::sortie},
        CasFaute{"OutputFolderIsAMountPoint", Faute::sortie_montee, texte_sortie_montage,
                 Nomme::sortie},
        CasFaute{"OutputFolderIsBoundOnItself", Faute::sortie_montee_sur_elle,
                 texte_sortie_montage, Nomme::sortie}),
    [](const auto& info) { return std::string(info.param.nom); });

// The work folder's files are copied several at once; when two of them
// cannot be read, the message names the one the walk of the work folder
// meets first, as when each file was copied in its turn.
TEST_F(SauvegardeSite, UnreadableFilesAmongManyNameTheFirstTheWalkMeets) {
  std::map<std::string, std::string> site{{"index.htm", page_simple}};
  for (const char* dossier : {"a/", "b/", ""})
    for (int i = 0; i < 40; ++i)
      site[std::string(dossier) + "i" + std::to_string(i) + ".gif"] = std::string(100, 'G');
  ASSERT_TRUE(traiter(site));
  const std::set<std::string> illisibles = {"a/i7.gif", "b/i30.gif"};
  for (const std::string& nom : illisibles) fs::permissions(travail_ / nom, fs::perms::none);
  // The walk's order: a folder's entries as the system lists them, a
  // sub-folder's whole content where the sub-folder stands.
  std::string premier;
  const std::function<void(const fs::path&, const std::string&)> parcourir =
      [&](const fs::path& dossier, const std::string& prefixe) {
        for (const auto& e : fs::directory_iterator(dossier)) {
          if (!premier.empty()) return;
          const std::string relatif = prefixe + e.path().filename().string();
          if (e.is_directory())
            parcourir(e.path(), relatif + "/");
          else if (illisibles.contains(relatif))
            premier = relatif;
        }
      };
  parcourir(travail_, "");
  ASSERT_FALSE(premier.empty());

  ResultatSauvegarde r;
  en_utilisateur_ordinaire(racine_, [&] { r = enregistrer_site(options(racine_ / "sortie")); });
  EXPECT_FALSE(r.reussi);
  EXPECT_TRUE(r.message.contains(texte_langue(texte_permission))) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(
      QDir::toNativeSeparators(QString::fromStdString((site_ / premier).string()))))
      << premier << ": " << r.message.toStdString();
  EXPECT_FALSE(fs::exists(racine_ / "sortie"));
}

// Pages Tidy fails on (it gives up, its worker is killed, hangs, or answers
// garbage, each made so by a test mark) are saved as their plain rewrite among pages saved as XHTML;
// the save goes on and ends naming them with why, and no worker, nor
// anything a worker started, outlives it.
TEST_F(SauvegardeSite, PagesTidyFailsOnAreSavedPlainAndNamed) {
  const std::map<std::string, int> fautives = {{"abandon.htm", texte_tidy_abandon},
                                               {"plante.htm", texte_tidy_plante},
                                               {"bloque.htm", texte_tidy_delai},
                                               {"dechets.htm", texte_tidy_sans_page}};
  std::map<std::string, std::string> site;
  for (int i = 0; i < 16; ++i) site["page" + std::to_string(i) + ".htm"] = page_simple;
  for (const char* marque : {"abandon", "plante", "bloque", "dechets"})
    site[std::string(marque) + ".htm"] = page_marquee(marque);
  ASSERT_TRUE(traiter(site, true));
  OptionsSauvegarde o = options(racine_ / "html");
  o.convertir_xhtml = false;
  ASSERT_TRUE(enregistrer_site(o).reussi);

  o = options(racine_ / "xhtml");
  o.delai_tidy_ms = 1000;
  ResultatSauvegarde r;
  std::vector<pid_t> pids;
  {
    EssaiTidy essai(racine_ / "processus");
    r = enregistrer_site(o);
    pids = essai.processus();
  }
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  std::map<std::string, QString> nommees;
  for (const PageSansXhtml& p : r.pages_sans_xhtml) nommees[p.page] = p.raison;
  ASSERT_EQ(nommees.size(), fautives.size()) << avis_pages_sans_xhtml(r).toStdString();
  const QString avis = avis_pages_sans_xhtml(r);
  EXPECT_TRUE(avis.startsWith(texte_langue(texte_pages_sans_xhtml))) << avis.toStdString();
  for (const auto& [nom, raison] : fautives) {
    ASSERT_TRUE(nommees.contains(nom)) << nom;
    EXPECT_EQ(nommees[nom], texte_langue(raison)) << nom;
    EXPECT_TRUE(avis.contains(QString::fromStdString(nom) + QStringLiteral(": ") + nommees[nom]));
    EXPECT_EQ(lire_fichier(racine_ / "xhtml" / nom), lire_fichier(racine_ / "html" / nom)) << nom;
  }
  for (const auto& [nom, texte] : site) {
    if (!fautives.contains(nom)) {
      EXPECT_NE(lire_fichier(racine_ / "xhtml" / nom).find("XHTML 1.0 Transitional"),
                std::string::npos) << nom;
    }
  }
  EXPECT_GE(pids.size(), 3u);
  for (const pid_t pid : pids) {
    for (int i = 0; i < 50 && processus_vivant(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(processus_vivant(pid)) << "process " << pid << " outlived the save";
  }
}

// ---- One save at a time into one output folder ---------------------------------

// Windows that run `pendant` once, the first time the save yields after
// its staging folder was made.
class FenetresPendantSauvegarde : public FenetresSilencieuses {
 public:
  FenetresPendantSauvegarde(fs::path sortie, std::function<void()> pendant)
      : sortie_(std::move(sortie)), pendant_(std::move(pendant)) {}
  void laisser_passer_evenements() override {
    if (pendant_ && etape_restee(sortie_)) std::exchange(pendant_, nullptr)();
  }

 private:
  fs::path sortie_;
  std::function<void()> pendant_;
};

// Exit codes of the second save, run by another process.
enum SecondeSauvegarde { refusee = 10, reussie, autre_echec, etape_retiree };

// A second save into the output folder while a first one runs (another
// process: another instance or the command-line tool) is refused at once
// with a message and writes nothing; the start-up clean-up of that process
// leaves the running save's staging folder alone; the first save ends as if
// alone.
TEST_F(SauvegardeSite, SecondSaveIntoTheSameFolderIsRefusedWhileTheFirstRuns) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {"sous/page.htm", page_simple},
                       {"image.gif", "GIF89a"}}));
  const fs::path sortie = racine_ / "sortie";
  const fs::path seule = racine_ / "seule";
  ASSERT_TRUE(enregistrer_site(options(seule)).reussi);
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  ecrire_fichier(sortie / "notes.txt", "kept");

  int code_second = -1;
  QString message_second;
  FenetresPendantSauvegarde fenetres(sortie, [&] {
    const fs::path message = racine_ / "message.txt";
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      const ResultatSauvegarde r = enregistrer_site(options(sortie));
      std::ofstream(message) << r.message.toStdString();
      int code = r.reussi ? reussie : r.message.contains(texte_langue(texte_sortie_occupee))
                                          ? refusee : autre_echec;
      // The next start of that process: the note names the running save's
      // staging folder, which must stay.
      retirer_enregistrement_abandonne(travail_.string());
      if (!etape_restee(sortie)) code = etape_retiree;
      ::_exit(code);
    }
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    code_second = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    message_second = QString::fromStdString(lire_fichier(message));
  });
  const ResultatSauvegarde r = [&] {
    InstallationFenetres installation(fenetres);
    return enregistrer_site(options(sortie));
  }();
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_EQ(code_second, refusee) << message_second.toStdString();
  EXPECT_TRUE(message_second.contains(QDir::toNativeSeparators(QString::fromStdString(sortie.string()))))
      << message_second.toStdString();
  auto attendu = contenu_dossier(seule);
  attendu["notes.txt"] = "kept";
  EXPECT_EQ(contenu_dossier(sortie), attendu);
  EXPECT_FALSE(etape_restee(sortie));
  EXPECT_FALSE(fs::exists(chemin_verrou_sortie(sortie.string())));
}

// A lock left by a save whose process is gone counts for nothing, and the
// staging folder that save left goes at the next save.
TEST_F(SauvegardeSite, LockAndStagingOfAKilledSaveDoNotStopTheNextSave) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const fs::path sortie = racine_ / "sortie";
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    QLockFile verrou(QString::fromStdString(chemin_verrou_sortie(sortie.string())));
    verrou.setStaleLockTime(0);
    const bool pris = verrou.tryLock(0);
    ecrire_fichier(racine_ / (".sortie." + std::to_string(::getpid()) + "-0badcafe" +
                              std::string(suffixe_dossier_etape)) / "index.htm",
                   "half written");
    ::_exit(pris ? 0 : 1);  // killed: the lock file stays
  }
  int etat = 0;
  ::waitpid(enfant, &etat, 0);
  ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
  ASSERT_TRUE(fs::exists(chemin_verrou_sortie(sortie.string())));
  ASSERT_TRUE(etape_restee(sortie));
  // Another output's staging folder whose name starts the same stays.
  const fs::path autre = racine_ / (".sortie.b.1-0badcafe" + std::string(suffixe_dossier_etape));
  fs::create_directories(autre);

  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_NE(lire_fichier(sortie / "index.htm").find("Hello"), std::string::npos);
  EXPECT_TRUE(fs::exists(autre));
  fs::remove(autre);
  EXPECT_FALSE(etape_restee(sortie));
}

// Every file the save copies keeps its modification time, in a new save
// and over an earlier one; the pages the save rewrites take its own time.
TEST_F(SauvegardeSite, CopiedFilesKeepTheirModificationTime) {
  ecrire_fichier(racine_ / "site" / "images" / "logo.gif", "GIF89a");
  ecrire_fichier(racine_ / "site" / "fichier.pdf", "%PDF");
  ecrire_fichier(racine_ / "site" / "vide.htm", "<html><body></body></html>");
  const auto autrefois = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  for (const char* nom : {"images/logo.gif", "fichier.pdf"})
    fs::last_write_time(racine_ / "site" / nom, autrefois);
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  fs::last_write_time(site_ / "index.htm", autrefois);
  const fs::path sortie = racine_ / "sortie";
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois == 0 ? "new folder" : "over an earlier save");
    const auto debut = fs::file_time_type::clock::now() - std::chrono::seconds(5);
    ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
    for (const char* nom : {"images/logo.gif", "fichier.pdf"})
      EXPECT_EQ(fs::last_write_time(sortie / nom), autrefois) << nom;
    EXPECT_GE(fs::last_write_time(sortie / "index.htm"), debut);
  }
}

// ---- The processing: messages that name the site's file and the cause ---------

// Symbolic links that leave the site (or lead nowhere) are not followed, and
// each is reported as a row, like a missing file.
TEST_F(SauvegardeSite, LinksLeavingTheSiteAreReportedAndNotFollowed) {
  ecrire_fichier(racine_ / "partage" / "photo.jpg", "JPEG");
  ecrire_fichier(racine_ / "dehors.htm", page_simple);
  fs::create_directories(racine_ / "site" / "sous");
  fs::create_directory_symlink("../partage", racine_ / "site" / "images");
  fs::create_symlink("../../dehors.htm", racine_ / "site" / "sous" / "lien.htm");
  fs::create_symlink("absent.gif", racine_ / "site" / "casse.gif");
  fs::create_symlink("index.htm", racine_ / "site" / "accueil.htm");
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));

  using Ligne = FenetresEnregistreuses::LigneRapport;
  std::vector<Ligne> liens;
  for (const Ligne& ligne : fenetres_.rapports)
    if (ligne.code == code_rapport::lien_exclu) liens.push_back(ligne);
  EXPECT_EQ(liens, (std::vector<Ligne>{{"casse.gif", code_rapport::lien_exclu, " ", "absent.gif"},
                                       {"images", code_rapport::lien_exclu, " ", "../partage"},
                                       {"sous/lien.htm", code_rapport::lien_exclu, " ",
                                        "../../dehors.htm"}}));
  const fs::path sortie = racine_ / "sortie";
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  EXPECT_FALSE(fs::exists(sortie / "images"));
  EXPECT_FALSE(fs::exists(sortie / "sous" / "lien.htm"));
  EXPECT_TRUE(fs::exists(sortie / "accueil.htm"));
}

enum class FauteTraitement {
  page_illisible, disque_travail_plein, disque_travail_plein_en_analyse, travail_dans_site
};

struct CasTraitement {
  const char* nom;
  FauteTraitement faute;
  int texte;   // the message's first text
  int raison;  // the reason it must hold (0: none)
};

class FautesTraitement : public SauvegardeAvecMontage,
                         public ::testing::WithParamInterface<CasTraitement> {};

// A processing that fails names the site's file or the work folder, with
// the system's reason, or says what is wrong with the folders; never the
// work copy.
TEST_P(FautesTraitement, TheMessageNamesTheSiteFileAndTheCause) {
  const CasTraitement& cas = GetParam();
  std::map<std::string, std::string> site{{"index.htm", page_simple},
                                          {"links.htm", page_simple},
                                          {"image.gif", std::string(150 * 1024, 'G')}};
  fs::path nomme;
  bool traite = true;
  switch (cas.faute) {
    case FauteTraitement::page_illisible:
      for (const auto& [nom, texte] : site) ecrire_fichier(racine_ / "site" / nom, texte);
      fs::permissions(racine_ / "site" / "links.htm", fs::perms::none);
      en_utilisateur_ordinaire(racine_, [&] { traite = traiter({}); });
      nomme = site_ / "links.htm";
      break;
    case FauteTraitement::disque_travail_plein:
      if (!montages_prives()) GTEST_SKIP() << "no private mount table here";
      if (::mount("tmpfs", travail_.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
      montage_ = travail_.string();
      traite = traiter(site);
      nomme = travail_;
      break;
    case FauteTraitement::disque_travail_plein_en_analyse: {
      // Room for the copy, not for the analysed page (its runs get ids).
      if (!montages_prives()) GTEST_SKIP() << "no private mount table here";
      if (::mount("tmpfs", travail_.c_str(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
      montage_ = travail_.string();
      std::string page = "<html><head><title>T</title></head><body>";
      while (page.size() < 40 * 1024) page += "<p><b>a</b> <i>b</i> <u>c</u></p>\n";
      traite = traiter({{"links.htm", page + "</body></html>"}});
      nomme = "links.htm";
      break;
    }
    case FauteTraitement::travail_dans_site:
      // The site folder opened is the one that holds the work folder.
      for (const auto& [nom, texte] : site) ecrire_fichier(racine_ / nom, texte);
      site_ = racine_;
      etat_projet().dossier_site = racine_.generic_string() + "/";
      traite = copier_et_analyser_site();
      nomme = racine_;
      break;
  }
  EXPECT_FALSE(traite);
  ASSERT_EQ(fenetres_.messages.size(), 1u);
  const QString& message = fenetres_.messages[0];
  EXPECT_TRUE(message.startsWith(texte_langue(cas.texte))) << message.toStdString();
  if (cas.raison != 0) {
    EXPECT_TRUE(message.contains(texte_langue(cas.raison))) << message.toStdString();
  }
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QString::fromStdString(nomme.string()))))
      << message.toStdString();
  if (cas.faute != FauteTraitement::travail_dans_site) {
    EXPECT_FALSE(message.contains(QString::fromStdString((travail_ / "links.htm").string())))
        << message.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FautesTraitement,
    ::testing::Values(
        CasTraitement{"UnreadablePage", FauteTraitement::page_illisible, 928, texte_permission},
        CasTraitement{"WorkDiskFull", FauteTraitement::disque_travail_plein, 928,
                      texte_disque_plein},
        CasTraitement{"WorkDiskFullWhileAnalysing", FauteTraitement::disque_travail_plein_en_analyse,
                      928, texte_disque_plein},
        CasTraitement{"WorkFolderInsideTheSite", FauteTraitement::travail_dans_site,
                      texte_dossier_travail_dans_site, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SauvegardeSite, StagingLeftByAKilledSaveGoesAtTheNextSaveAndStart) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const fs::path sortie = racine_ / "sortie";
  const fs::path etape = racine_ / (".sortie" + std::string(suffixe_dossier_etape));
  ecrire_fichier(etape / "index.htm", "half written");
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  EXPECT_FALSE(fs::exists(etape));

  // A killed save leaves its staging folder and the note naming it.
  ecrire_fichier(etape / "index.htm", "half written");
  ecrire_fichier(travail_ / "CSScassora" / "xw" / "enregistrement-en-cours", etape.string());
  retirer_enregistrement_abandonne(travail_.string());
  EXPECT_FALSE(fs::exists(etape));
  EXPECT_TRUE(fs::exists(sortie / "index.htm"));
}

// A save over an earlier one keeps what only the earlier save has, and never
// writes into the earlier save's files, even where it shares them.
TEST_F(SauvegardeSite, EarlierSaveKeepsItsOwnFilesAndIsNeverWrittenThrough) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const fs::path sortie = racine_ / "sortie";
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  // The user adds files to the saved site; another name holds one of them.
  ecrire_fichier(sortie / "notes" / "garde.txt", "earlier");
  ecrire_fichier(sortie / "index.htm", "edited by hand");
  const fs::path temoin = racine_ / "temoin.txt";
  fs::create_hard_link(sortie / "notes" / "garde.txt", temoin);

  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  EXPECT_EQ(lire_fichier(sortie / "notes" / "garde.txt"), "earlier");
  EXPECT_NE(lire_fichier(sortie / "index.htm").find("<span class=\""), std::string::npos);

  // Now the work folder has that file too: the new save's bytes win, and
  // the file the earlier save shared stays as it was.
  ecrire_fichier(travail_ / "notes" / "garde.txt", "work folder");
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  EXPECT_EQ(lire_fichier(sortie / "notes" / "garde.txt"), "work folder");
  EXPECT_EQ(lire_fichier(temoin), "earlier");
  EXPECT_FALSE(fs::exists(sortie / "CSScassora" / "xw"));
  EXPECT_FALSE(etape_restee(sortie));
}

// Tidy runs end in any order; the pages Tidy gave up on are named in page
// order, as when pages go one at a time, and what every page shows comes
// in page order.
TEST_F(SauvegardeSite, TidyRunsEndInAnyOrderAndPagesKeptPlainAreNamedInPageOrder) {
  std::map<std::string, std::string> site;
  for (int i = 2; i < 6; ++i) site["p" + std::to_string(i) + ".htm"] = page_simple;
  // The first page's run ends last and fails; the second fails at once.
  site["p0.htm"] = page_marquee("attente=1000--><!--essai:abandon");
  site["p1.htm"] = page_marquee("abandon");
  ASSERT_TRUE(traiter(site, true));
  ASSERT_EQ(etat_pages().tableau_pages[0].nom_page, "p0.htm");
  OptionsSauvegarde o = options(racine_ / "sortie");
  o.processus_tidy = 4;
  {
    const EssaiTidy essai(racine_ / "processus");
    const ResultatSauvegarde plain = enregistrer_site(o);
    ASSERT_TRUE(plain.reussi) << plain.message.toStdString();
    ASSERT_EQ(plain.pages_sans_xhtml.size(), 2u);
    EXPECT_EQ(plain.pages_sans_xhtml[0].page, "p0.htm");
    EXPECT_EQ(plain.pages_sans_xhtml[1].page, "p1.htm");
    EXPECT_EQ(plain.pages_sans_xhtml[0].raison, texte_langue(texte_tidy_abandon));
  }

  // The first page's run ends last, every run succeeds: every page is saved.
  etat_projet().echec_projet = false;
  fs::remove_all(racine_ / "site");
  site["p0.htm"] = page_marquee("attente=1000");
  site["p1.htm"] = page_simple;
  ASSERT_TRUE(traiter(site, true));
  const EssaiTidy essai(racine_ / "processus2");
  const ResultatSauvegarde r = enregistrer_site(o);
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  for (const auto& [nom, texte] : site)
    EXPECT_NE(lire_fichier(racine_ / "sortie" / nom).find("Hello"), std::string::npos) << nom;
}

// ---- Charsets: the saved page declares the charset its bytes are in -----------

// The text of `octets` decoded from `charset` into UTF-8; empty on failure.
std::string en_utf8(const std::string& octets, const std::string& charset) {
  iconv_t cd = ::iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string sortie(octets.size() * 4 + 16, '\0');
  char* entree = const_cast<char*>(octets.data());
  std::size_t reste_entree = octets.size();
  char* ecriture = sortie.data();
  std::size_t reste_sortie = sortie.size();
  const std::size_t r = ::iconv(cd, &entree, &reste_entree, &ecriture, &reste_sortie);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  sortie.resize(sortie.size() - reste_sortie);
  return sortie;
}

// The charset the page declares in its head.
std::string charset_declare(const std::string& page) {
  const std::size_t p = page.find("charset=");
  if (p == std::string::npos) return {};
  const std::size_t fin = page.find_first_of("\"'; />", p + 8);
  return page.substr(p + 8, fin - p - 8);
}

// A page saved as it was copied (here, one without a body element) links
// a copy of the site's sheet as it was, under a name the site does not use,
// when the analysis rebuilt that sheet; a sheet it did not rebuild stays
// linked as it is.
TEST_F(SauvegardeSite, PageLeftOutLinksTheSheetAsItWas) {
  const std::string feuille = "body { font-family: Verdana; color: #333366 }\n";
  const std::string laissee =
      "<html><head><title>L</title><link rel=\"stylesheet\" href=\"../css/feuille.css\">"
      "<LINK REL=stylesheet HREF='../css/autre.css'></head><p>Sans body</p></html>";
  ASSERT_TRUE(traiter({{"css/feuille.css", feuille},
                       {"css/feuille_origine.css", "/* the site's own */"},
                       {"css/autre.css", "p { margin: 0 }"},
                       {"index.htm",
                        "<html><head><title>T</title><link rel=\"stylesheet\" "
                        "href=\"css/feuille.css\"></head><body><p>Texte</p></body></html>"},
                       {"sous/laissee.htm", laissee}}));
  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_EQ(lire_fichier(sortie / "css" / "feuille_origine2.css"), feuille);
  EXPECT_EQ(lire_fichier(sortie / "css" / "feuille_origine.css"), "/* the site's own */");
  EXPECT_EQ(lire_fichier(sortie / "sous" / "laissee.htm"),
            "<html><head><title>L</title><link rel=\"stylesheet\" "
            "href=\"../css/feuille_origine2.css\"><LINK REL=stylesheet HREF='../css/autre.css'>"
            "</head><p>Sans body</p></html>");
  EXPECT_EQ(lire_fichier(sortie / "css" / "feuille.css").find("Verdana"), std::string::npos);
}

struct CasCharset {
  const char* nom;
  const char* charset;  // declared by the page; empty: the page names none
  std::string texte;    // the page's text in that charset
  std::string attendu;  // the same text in UTF-8
};

class CharsetsSauvegarde : public SauvegardeSite,
                           public ::testing::WithParamInterface<std::tuple<CasCharset, bool>> {};

TEST_P(CharsetsSauvegarde, SavedPageReadsTheSameInTheCharsetItDeclares) {
  const auto& [cas, xhtml] = GetParam();
  const std::string meta =
      *cas.charset ? std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                         cas.charset + "\">"
                   : std::string();
  const std::string page = "<html><head>" + meta + "<title>t</title></head><body><p><b>" +
                           cas.texte + "</b></p></body></html>";
  ASSERT_TRUE(traiter({{"index.htm", page}}, xhtml));
  const OptionsSauvegarde o = options(racine_ / "sortie");
  const ResultatSauvegarde r = enregistrer_site(o);
  ASSERT_TRUE(r.reussi) << r.message.toStdString();

  const std::string saved = lire_fichier(racine_ / "sortie" / "index.htm");
  const std::string declare = charset_declare(saved);
  ASSERT_FALSE(declare.empty()) << saved;
  EXPECT_NE(en_utf8(saved, declare).find(cas.attendu), std::string::npos)
      << "declared " << declare << "\n" << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CharsetsSauvegarde,
    ::testing::Combine(
        ::testing::Values(
            CasCharset{"Latin1", "iso-8859-1", "caf\xE9 cr\xE8me", "caf\xC3\xA9 cr\xC3\xA8me"},
            CasCharset{"Windows1252", "windows-1252", "\x93quoted\x94 \x85 \x80",
                       "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6 \xE2\x82\xAC"},
            CasCharset{"Utf8", "utf-8", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
                       "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
            CasCharset{"Gb2312", "gb2312", "\xCB\xCE\xCC\xE5 \xD6\xD0\xCE\xC4",
                       "\xE5\xAE\x8B\xE4\xBD\x93 \xE4\xB8\xAD\xE6\x96\x87"},
            CasCharset{"Utf8SansDeclaration", "", "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5 caf\xC3\xA9",
                       "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5 caf\xC3\xA9"}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).nom) + (std::get<1>(info.param) ? "Xhtml" : "Html");
    });


// ---- Shared folders: names another user planted --------------------------------

// Every file below a folder with its bytes and modification time, links
// as their targets.
std::map<std::string, std::string> etat_exact(const fs::path& dossier) {
  std::map<std::string, std::string> etat;
  for (const auto& e : fs::recursive_directory_iterator(dossier)) {
    const std::string nom = fs::relative(e.path(), dossier).generic_string();
    struct stat infos;
    ::lstat(e.path().c_str(), &infos);
    std::string valeur = std::to_string(infos.st_mtim.tv_sec) + "." +
                         std::to_string(infos.st_mtim.tv_nsec) + " ";
    if (e.is_symlink())
      valeur += "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      valeur += lire_fichier(e.path());
    etat[nom] = valeur;
  }
  return etat;
}

constexpr uid_t autre_utilisateur = 12345;  // the one who plants names
constexpr uid_t victime_ordinaire = 65534;  // the one who saves, when the test runs as root

enum class Plante { lien_sortie, sortie_etrangere, lien_verrou, verrou_etranger, etapes, lien_a_soi };

struct CasPlante {
  const char* nom;
  Plante plante;
  bool reussi;       // the save goes through
  const char* nomme;  // the name the message must hold, below the shared folder
  int raison;        // the interface text of the cause
};

class NomsPlantes : public SauvegardeSite, public ::testing::WithParamInterface<CasPlante> {};

// In a shared sticky folder, another user's name at the output, at its lock
// or at staging names is never followed, read or written: the save is
// refused before anything is written, with the name and why, or goes on
// past the planted names; the victim's files stay byte for byte with their
// dates, and the system saw nothing of them opened.
TEST_P(NomsPlantes, NothingIsFollowedAndTheMessageNamesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of another owner (chown)";
  const CasPlante& cas = GetParam();
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const fs::path partage = racine_ / "partage";
  const fs::path victime = racine_ / "victime";
  fs::create_directories(partage);
  ecrire_fichier(victime / "precieux.htm", "precious");
  ecrire_fichier(victime / "sous" / "garde.txt", "kept");
  const fs::path sortie = partage / "o";
  const fs::path verrou = chemin_verrou_sortie(sortie.string());
  const fs::path etape_lien = partage / (".o.4242-0badcafe" + std::string(suffixe_dossier_etape));
  const fs::path etape_dossier = partage / (".o.4243-0badcafe" + std::string(suffixe_dossier_etape));
  // The one who saves is an ordinary user, the one who plants another:
  // everything is the saver's but the planted names, which are the other's.
  std::vector<fs::path> plantes;
  switch (cas.plante) {
    case Plante::lien_sortie:
      fs::create_directory_symlink(victime, sortie);
      plantes = {sortie};
      break;
    case Plante::sortie_etrangere:
      ecrire_fichier(sortie / "leur.htm", "theirs");
      plantes = {sortie, sortie / "leur.htm"};
      break;
    case Plante::lien_verrou:
      fs::create_symlink(victime / "precieux.htm", verrou);
      plantes = {verrou};
      break;
    case Plante::verrou_etranger:
      ecrire_fichier(verrou, std::to_string(::getpid()) + "\ncassora\n\n");
      plantes = {verrou};
      break;
    case Plante::etapes:
      fs::create_directory_symlink(victime, etape_lien);
      ecrire_fichier(etape_dossier / "leur.htm", "theirs");
      plantes = {etape_lien, etape_dossier, etape_dossier / "leur.htm"};
      break;
    case Plante::lien_a_soi:
      fs::create_directory_symlink(victime, sortie);
      break;
  }
  for (const auto& e : fs::recursive_directory_iterator(racine_))
    ::lchown(e.path().c_str(), victime_ordinaire, victime_ordinaire);
  ::lchown(racine_.c_str(), victime_ordinaire, victime_ordinaire);
  ASSERT_EQ(::chmod(partage.c_str(), 01777), 0);
  for (const fs::path& p : plantes) ASSERT_EQ(::lchown(p.c_str(), autre_utilisateur, autre_utilisateur), 0);
  const auto victime_avant = etat_exact(victime);
  const auto plantes_avant = etat_exact(partage);

  ResultatSauvegarde r;
  std::vector<std::string> vus;
  {
    TemoinOuvertures temoin({victime.string(), (victime / "sous").string()});
    ASSERT_TRUE(temoin.actif());
    ASSERT_EQ(::setegid(victime_ordinaire), 0);
    ASSERT_EQ(::seteuid(victime_ordinaire), 0);
    r = enregistrer_site(options(sortie));
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
    vus = temoin.evenements();
  }
  if (cas.plante == Plante::lien_a_soi) {
    // The user's own link to a folder of their own is a valid output.
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_TRUE(fs::is_symlink(sortie));
    EXPECT_NE(lire_fichier(victime / "index.htm").find("Hello"), std::string::npos);
    return;
  }
  EXPECT_EQ(vus, std::vector<std::string>{});
  EXPECT_EQ(etat_exact(victime), victime_avant);
  if (!cas.reussi) {
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.message.contains(QString::fromStdString((partage / cas.nomme).string()) +
                                   QStringLiteral(": ") + texte_langue(cas.raison)))
        << r.message.toStdString();
    // Refused before anything was written: the shared folder holds what it held.
    EXPECT_EQ(etat_exact(partage), plantes_avant);
  } else {
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_NE(lire_fichier(sortie / "index.htm").find("Hello"), std::string::npos);
    auto apres = etat_exact(partage);
    for (const auto& [nom, valeur] : plantes_avant) EXPECT_EQ(apres[nom], valeur) << nom;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, NomsPlantes,
    ::testing::Values(
        CasPlante{"AnotherUsersLinkAtTheOutput", Plante::lien_sortie, false, "o", texte_nom_lien},
        CasPlante{"AnotherUsersFolderAtTheOutput", Plante::sortie_etrangere, false, "o",
                  texte_nom_autre_utilisateur},
        CasPlante{"LinkAtTheLockName", Plante::lien_verrou, false, ".o.cassora-verrou",
                  texte_nom_lien},
        CasPlante{"AnotherUsersLockFile", Plante::verrou_etranger, false, ".o.cassora-verrou",
                  texte_nom_autre_utilisateur},
        CasPlante{"StagingNamesOfAnotherUser", Plante::etapes, true, "", 0},
        CasPlante{"OwnLinkToAnOwnFolder", Plante::lien_a_soi, true, "", 0}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Output folders refused before anything is written -------------------------

enum class Sortie { racine_systeme, chemin_trop_long, non_utf8, lecture_seule, fichier, montage };

struct CasSortie {
  const char* nom;
  Sortie sortie;
  int raison;  // interface text, or an error number (below 0) whose system text the message holds
};

class SortiesRefusees : public SauvegardeAvecMontage,
                        public ::testing::WithParamInterface<CasSortie> {};

TEST_P(SortiesRefusees, RefusedBeforeAnyFileIsCreatedOrSavedNormally) {
  const CasSortie& cas = GetParam();
  // A site page with a long name: a path too long must never blame it.
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {"sous/alpharay.htm", page_simple}}));
  fs::path parent = racine_ / "sorties";
  fs::create_directories(parent);
  fs::path sortie = parent / "sortie";
  switch (cas.sortie) {
    case Sortie::racine_systeme:
      sortie = "/";
      parent = "/";
      break;
    case Sortie::chemin_trop_long:
      while (parent.native().size() + 101 <= 3900) parent /= std::string(100, 'd');
      parent /= std::string(4033 - std::string_view("/sortie").size() - 1 - parent.native().size(), 'e');
      fs::create_directories(parent);
      sortie = parent / "sortie";
      ASSERT_EQ(sortie.native().size(), 4033u);
      break;
    case Sortie::non_utf8:
      sortie = parent / "caf\xE9-\xFF";
      break;
    case Sortie::lecture_seule:
      fs::create_directories(sortie);
      fs::permissions(sortie, fs::perms::owner_read | fs::perms::owner_exec);
      break;
    case Sortie::fichier:
      ecrire_fichier(sortie, "a file");
      break;
    case Sortie::montage:
      if (!montages_prives()) GTEST_SKIP() << "no private mount table here";
      fs::create_directories(sortie);
      ASSERT_EQ(::mount("tmpfs", sortie.c_str(), "tmpfs", 0, "size=1m"), 0);
      montage_ = sortie.string();
      break;
  }
  const auto avant = etat_exact(parent == "/" ? racine_ : parent);
  ResultatSauvegarde r;
  std::vector<std::string> vus;
  {
    TemoinOuvertures temoin({parent.string()});
    r = enregistrer_site(options(sortie));
    vus = temoin.evenements();
  }
  if (cas.sortie == Sortie::non_utf8) {
    ASSERT_TRUE(r.reussi) << r.message.toStdString();
    EXPECT_NE(lire_fichier(sortie / "index.htm").find("<span class=\""), std::string::npos);
    EXPECT_TRUE(fs::exists(sortie / "CSScassora" / "cassora.css"));
    // Nothing beside it under another name: the lock and staging went.
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(parent)) noms.push_back(e.path().filename().string());
    EXPECT_EQ(noms, std::vector<std::string>{"caf\xE9-\xFF"});
    return;
  }
  EXPECT_FALSE(r.reussi);
  const QString raison = cas.raison < 0 ? raison_systeme(-cas.raison) : texte_langue(cas.raison);
  const QString attendu = QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(
                              sortie.string()))) + QStringLiteral(": ") + raison;
  EXPECT_TRUE(r.message.endsWith(attendu)) << r.message.toStdString();
  EXPECT_FALSE(r.message.contains(QStringLiteral("alpharay")));
  EXPECT_FALSE(r.message.contains(raison_systeme(0)));
  if (cas.sortie != Sortie::racine_systeme) {
    for (const std::string& vu : vus)
      EXPECT_FALSE(vu.starts_with("create") || vu.starts_with("write")) << vu;
    EXPECT_EQ(etat_exact(parent), avant);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, SortiesRefusees,
    ::testing::Values(CasSortie{"RootOfTheSystem", Sortie::racine_systeme, texte_sortie_montage},
                      CasSortie{"PathOf4033Characters", Sortie::chemin_trop_long, -ENAMETOOLONG},
                      CasSortie{"NameNotInUtf8", Sortie::non_utf8, 0},
                      CasSortie{"ReadOnlyFolder", Sortie::lecture_seule, texte_sortie_lecture_seule},
                      CasSortie{"AFile", Sortie::fichier, -ENOTDIR},
                      CasSortie{"AMountPoint", Sortie::montage, texte_sortie_montage}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Links to folders inside the site ---------------------------------------------

// A link to a folder of the site and a link back to a folder that holds it
// are kept as links in the saved site, whose pages reach the same files
// through them; the report lists both, and no page is met twice.
TEST_F(SauvegardeSite, LinksToFoldersOfTheSiteAreKeptAndReported) {
  ecrire_fichier(racine_ / "site" / "sub" / "image.gif", "GIF89a-sub");
  fs::create_directory_symlink("sub", racine_ / "site" / "link_dir");
  fs::create_directory_symlink(".", racine_ / "site" / "loop");
  const std::string page =
      "<html><head><title>T</title></head><body><p><img src=\"link_dir/image.gif\"> "
      "<a href=\"loop/link_dir/page.htm\">x</a> <b>gras</b></p></body></html>";
  ASSERT_TRUE(traiter({{"index.htm", page}, {"sub/page.htm", page_simple}}));
  EXPECT_EQ(etat_pages().tableau_pages.size(), 2u);

  using Ligne = FenetresEnregistreuses::LigneRapport;
  std::vector<Ligne> liens;
  for (const Ligne& ligne : fenetres_.rapports)
    if (ligne.code == code_rapport::lien_dossier || ligne.code == code_rapport::lien_boucle)
      liens.push_back(ligne);
  EXPECT_EQ(liens, (std::vector<Ligne>{{"link_dir", code_rapport::lien_dossier, " ", "sub"},
                                       {"loop", code_rapport::lien_boucle, " ", "."}}));

  const fs::path sortie = racine_ / "sortie";
  ASSERT_TRUE(enregistrer_site(options(sortie)).reussi);
  EXPECT_TRUE(fs::is_symlink(sortie / "link_dir"));
  EXPECT_TRUE(fs::is_symlink(sortie / "loop"));
  for (const char* chemin : {"link_dir/image.gif", "loop/link_dir/page.htm"}) {
    EXPECT_EQ(fs::canonical(sortie / chemin),
              fs::canonical(sortie / fs::relative(fs::canonical(site_ / chemin), fs::canonical(site_))))
        << chemin;
  }
  EXPECT_EQ(lire_fichier(sortie / "link_dir" / "image.gif"), "GIF89a-sub");
  EXPECT_NE(lire_fichier(sortie / "loop" / "link_dir" / "page.htm").find("<span class=\""),
            std::string::npos);
}

// ---- The badge ----------------------------------------------------------------------

// A save whose work folder lacks the badge image (a save without the
// program's start-up) writes it from the program's folder: every image a
// saved page links is in the saved site. Without the badge, no image.
TEST_F(SauvegardeSite, BadgeImageComesFromTheProgramsFolder) {
  const std::string image_programme = CASSORA_TEST_DATA "/../../resources/img/cassora.png";
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {"sous/page.htm", page_simple}}));
  ASSERT_FALSE(fs::exists(travail_ / "CSScassora" / "cassora.png"));
  for (const bool badge : {true, false}) {
    SCOPED_TRACE(badge ? "badge" : "no badge");
    const fs::path sortie = racine_ / (badge ? "avec" : "sans");
    OptionsSauvegarde o = options(sortie);
    o.lien_badge_autorise = badge;
    o.image_badge = image_programme;
    ASSERT_TRUE(enregistrer_site(o).reussi);
    for (const char* nom : {"index.htm", "sous/page.htm"}) {
      const std::string saved = lire_fichier(sortie / nom);
      std::size_t liens = 0;
      for (std::size_t p = saved.find("src=\""); p != std::string::npos;
           p = saved.find("src=\"", p + 5), ++liens) {
        const std::string src = saved.substr(p + 5, saved.find('"', p + 5) - p - 5);
        EXPECT_TRUE(fs::exists((sortie / nom).parent_path() / src)) << nom << ": " << src;
      }
      EXPECT_EQ(liens > 0, badge) << saved;
    }
    EXPECT_EQ(fs::exists(sortie / "CSScassora" / "cassora.png"), badge);
    if (badge) {
      EXPECT_EQ(lire_fichier(sortie / "CSScassora" / "cassora.png"), lire_fichier(image_programme));
    }
  }
}

}  // namespace
}  // namespace cassora::test
