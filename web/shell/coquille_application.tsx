// The page's root component: start-up, the gates (loading, join, first-run
// setup, unlock) and the application frame with its navigation, locks and
// report viewer.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { base_donnees_locale } from "../data/base_locale";
import { ajuster_taille_texte } from "../data/champs/ajuster_taille_texte";
import { config_application } from "../data/config_application";
import type { EntreeJournal } from "../data/journal";
import { modules_metier } from "../data/modules/modules_metier";
import { compter_fiches_modules } from "../data/regle_formation";
import { structure_avec_defauts, type Structure } from "../data/structure";
import { lire_orientations, type OrientationA4 } from "../documents/orientation_document";
import { deconnecter_session_wifi, page_servie_par_maitre } from "../team/client_maitre";
import { lire_compte, type Compte } from "../team/compte";
import { detecter_mode_secondaire, type DetectionSecondaire } from "../team/detection_secondaire";
import { droits_du_role } from "../team/roles";
import { memoriser_jeton_wifi, memoriser_mode_secondaire } from "../team/stockage_secondaire";
import { appliquer_affichage_formulaire, lire_affichage_formulaire, type AffichageFormulaire } from "./affichage_formulaire";
import { appliquer_affichage_telephone } from "./affichage_telephone";
import { AssistantPremierDemarrage } from "./assistant_premier_demarrage";
import { CadreApplication, type ActionsCadre } from "./cadre_application";
import { CadrePorte } from "./cadre_porte";
import {
  EVENEMENT_RETOUR,
  chaine_retour,
  declencher_retour,
  poser_gardes_historique,
  reposer_garde_historique,
} from "./chaine_retour";
import { utiliser_clavier_ecran } from "./clavier_ecran";
import { creer_compte_proprietaire_local } from "./compte_proprietaire";
import { compter_fiches_tables, type CompteursFiches } from "./compteurs_fiches";
import type { ContexteEcran } from "./contexte_ecran";
import { porte_active } from "./decision_portes";
import {
  CONSEIL_ECHEC_DEMARRAGE,
  DELAI_DEMARRAGE_MS,
  avec_delai,
  lire_donnees_demarrage,
  message_echec_demarrage,
  session_depuis_comptes,
  type DonneesDemarrage,
} from "./demarrage";
import { DialogueQuitterFormulaire } from "./dialogue_quitter_formulaire";
import { EcranDeverrouillage } from "./ecran_deverrouillage";
import { ecran_monte, ecran_rejoindre_monte, ecrans_montes } from "./ecrans_montes";
import { ecran_autorise } from "./entrees_menus";
import { hote_natif_present } from "./hote";
import { depiler_historique, empiler_historique, type CleEcran, type Emplacement } from "./navigation";
import { ecouter_bouton_retour_mobile } from "./plugin_mobile";
import { ecrire_session_uid, retirer_session_uid } from "./stockage_navigateur";
import { appliquer_theme, lire_theme, type Theme } from "./theme";
import { utiliser_verrouillage_inactivite, type CauseFinSession } from "./verrouillage_inactivite";
import { VisionneuseRapport, type DemandeRapport } from "./visionneuse_rapport";

const RAISON_VERROUILLAGE_MANUEL = "Session verrouillée manuellement.";
const RAISONS_VERROUILLAGE_AUTO: Record<CauseFinSession, string> = {
  arriere_plan: "Verrouillage automatique après 15 minutes en arrière-plan.",
  inactivite: "Verrouillage automatique après 15 minutes d'inactivité.",
};
const MESSAGES_FIN_WIFI: Record<CauseFinSession, string> = {
  arriere_plan: "Session Wi-Fi fermée après 5 minutes d'inactivité.",
  inactivite: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
};
const MESSAGE_DECONNEXION_WIFI = "Vous avez été déconnecté de l'équipe.";
const ENTREES_JOURNAL_CHARGEES = 80;
const ECRANS_PROTEGES_PAR_DROITS: readonly CleEcran[] = ["equipe", "journal", "parametres"];

// The history guard entries are put in place once per page, whatever React
// does with effects in development.
let gardes_historique_posees = false;

interface ActionEnAttente {
  executer: () => void;
}

function defiler_en_haut(): void {
  try {
    window.scrollTo(0, 0);
  } catch {
    // Views without scrolling.
  }
}

function compte_vide(): Compte {
  return lire_compte({});
}

export function coquille_application() {
  return <CoquilleApplication />;
}

export function CoquilleApplication() {
  const [application_prete, set_application_prete] = useState(false);
  const [erreur_demarrage, set_erreur_demarrage] = useState("");
  const [mode_secondaire, set_mode_secondaire] = useState(false);
  const [info_detection, set_info_detection] = useState<DetectionSecondaire>({ estSecondaire: false, inviteParam: "" });
  const [jeton_session_wifi, set_jeton_session_wifi] = useState("");
  const [message_rejoindre, set_message_rejoindre] = useState("");
  const [en_ligne_wifi, set_en_ligne_wifi] = useState(true);
  const [tables_recues, set_tables_recues] = useState<Record<string, Record<string, unknown>[]>>({});
  const [compte_connecte, set_compte_connecte] = useState<Compte | null>(null);
  const [comptes_locaux, set_comptes_locaux] = useState<Compte[]>([]);
  const [session_verrouillee, set_session_verrouillee] = useState(false);
  const [raison_verrouillage, set_raison_verrouillage] = useState("");
  const [structure_courante, set_structure_courante] = useState<Structure>(() => structure_avec_defauts(null));
  const [indicatif_invitation, set_indicatif_invitation] = useState("+242 ");
  const [invitations_courantes, set_invitations_courantes] = useState<unknown[]>([]);
  const [ecran_courant, set_ecran_courant] = useState<CleEcran>("accueil");
  const [module_courant, set_module_courant] = useState<string>(modules_metier[0].id);
  const [pile_historique, set_pile_historique] = useState<Emplacement[]>([]);
  const [affichage_telephone, set_affichage_telephone] = useState<boolean>(() => appliquer_affichage_telephone());
  const [formulaire_modifie, set_formulaire_modifie] = useState(false);
  const [vue_module, set_vue_module] = useState("liste");
  const [action_en_attente, set_action_en_attente] = useState<ActionEnAttente | null>(null);
  const [theme_courant, set_theme_courant] = useState<Theme>(() => lire_theme());
  const [affichage_formulaire, set_affichage_formulaire] = useState<AffichageFormulaire>(() => lire_affichage_formulaire());
  // The account whose display preferences the two states above hold.
  const [preferences_de, set_preferences_de] = useState<string | undefined>(undefined);
  const [orientations_documents, set_orientations_documents] = useState(lire_orientations);
  const [filtre_parametres, set_filtre_parametres] = useState("tous");
  const [menu_modules_ouvert, set_menu_modules_ouvert] = useState(false);
  const [menu_plus_ouvert, set_menu_plus_ouvert] = useState(false);
  const [barre_laterale_repliee, set_barre_laterale_repliee] = useState(false);
  const [demande_rapport, set_demande_rapport] = useState<DemandeRapport | null>(null);
  const [statut_visionneuse, set_statut_visionneuse] = useState("");
  const [mode_formation, set_mode_formation] = useState(false);
  const [compteurs_fiches, set_compteurs_fiches] = useState<CompteursFiches>({});
  const [conflits_en_attente, set_conflits_en_attente] = useState<unknown[]>([]);
  const [dialogue_sauvegarde_ouvert, set_dialogue_sauvegarde_ouvert] = useState(false);
  const [entrees_journal, set_entrees_journal] = useState<EntreeJournal[]>([]);
  const derniere_activite = useRef(Date.now());
  const titreRef = useRef<HTMLHeadingElement>(null);

  const droits_courants = useMemo(() => droits_du_role(compte_connecte?.role), [compte_connecte?.role]);

  // Event handlers registered once read the state of the latest render.
  const dernier_etat = {
    ecran_courant,
    module_courant,
    pile_historique,
    formulaire_modifie,
    droits_courants,
    mode_secondaire,
    demande_rapport,
    action_en_attente,
    dialogue_sauvegarde_ouvert,
    conflits_en_attente,
    menu_modules_ouvert,
    menu_plus_ouvert,
    compte_connecte,
    theme_courant,
    jeton_session_wifi,
    tables_recues,
  };
  const etat = useRef(dernier_etat);
  etat.current = dernier_etat;

  const emplacement_courant = (): Emplacement => {
    const e = etat.current;
    return e.ecran_courant === "module" ? { ecran: "module", moduleId: e.module_courant } : { ecran: e.ecran_courant };
  };

  const fermer_tiroirs = useCallback(() => {
    set_menu_modules_ouvert(false);
    set_menu_plus_ouvert(false);
  }, []);

  const rafraichir_compteurs = useCallback(async () => {
    if (etat.current.mode_secondaire) {
      set_compteurs_fiches(compter_fiches_tables(etat.current.tables_recues));
      return;
    }
    try {
      set_compteurs_fiches(await compter_fiches_modules(false));
    } catch {
      // The counts stay as they were; the next refresh tries again.
    }
  }, []);

  const recharger_comptes = useCallback(async () => {
    try {
      set_comptes_locaux((await base_donnees_locale.comptes.toArray()).map(lire_compte));
    } catch {
      // The list shown stays as it was.
    }
  }, []);

  // ---------- Start-up ----------

  const demarrage_lance = useRef(false);
  useEffect(() => {
    if (demarrage_lance.current) return;
    demarrage_lance.current = true;
    void (async () => {
      try {
        const detection = await detecter_mode_secondaire();
        if (detection.estSecondaire) {
          // The secondary's session (token, silent reconnection, first
          // snapshot) is picked up by the join screen once it exists.
          set_mode_secondaire(true);
          set_info_detection(detection);
          set_application_prete(true);
          return;
        }
        const d = await avec_delai(
          lire_donnees_demarrage(),
          DELAI_DEMARRAGE_MS,
          "la base de données locale ne répond pas",
        );
        set_comptes_locaux(d.comptes);
        set_compte_connecte(d.compte_connecte);
        set_session_verrouillee(d.session_verrouillee);
        set_raison_verrouillage(d.raison_verrouillage);
        if (d.structure) set_structure_courante(d.structure);
        if (d.indicatif_invitation) set_indicatif_invitation(d.indicatif_invitation);
        if (d.invitations) set_invitations_courantes(d.invitations);
        derniere_activite.current = Date.now();
        await rafraichir_compteurs();
        set_application_prete(true);
      } catch (erreur) {
        set_erreur_demarrage(message_echec_demarrage(erreur));
      }
    })();
  }, [rafraichir_compteurs]);

  // ---------- Navigation ----------

  const proteger_saisie = useCallback(
    (action: () => void) => {
      const e = etat.current;
      if (e.ecran_courant === "module" && e.formulaire_modifie) {
        fermer_tiroirs();
        set_action_en_attente({ executer: action });
        return;
      }
      action();
    },
    [fermer_tiroirs],
  );

  const naviguer_vers_ecran = useCallback(
    (cible: CleEcran, reinitialiser = false) => {
      const e = etat.current;
      if (ECRANS_PROTEGES_PAR_DROITS.includes(cible) && !ecran_autorise(cible, e.droits_courants, e.mode_secondaire)) {
        return;
      }
      proteger_saisie(() => {
        const courant = emplacement_courant();
        if (reinitialiser || cible === "accueil") set_pile_historique([]);
        else set_pile_historique((pile) => empiler_historique(pile, courant, { ecran: cible }));
        set_formulaire_modifie(false);
        set_vue_module("liste");
        set_ecran_courant(cible);
        fermer_tiroirs();
        defiler_en_haut();
        if (cible === "accueil") void rafraichir_compteurs();
        if (cible === "parametres") {
          set_orientations_documents(lire_orientations());
          set_filtre_parametres("tous");
        }
        if (cible === "equipe") void recharger_comptes();
        if (cible === "journal") {
          void base_donnees_locale.journal
            .orderBy("horodatage")
            .reverse()
            .limit(ENTREES_JOURNAL_CHARGEES)
            .toArray()
            .then(set_entrees_journal, () => undefined);
        }
      });
    },
    [proteger_saisie, fermer_tiroirs, rafraichir_compteurs, recharger_comptes],
  );

  const ouvrir_module = useCallback(
    (moduleId: string) => {
      proteger_saisie(() => {
        const courant = emplacement_courant();
        set_pile_historique((pile) => empiler_historique(pile, courant, { ecran: "module", moduleId }));
        set_formulaire_modifie(false);
        set_vue_module("liste");
        set_module_courant(moduleId);
        set_ecran_courant("module");
        fermer_tiroirs();
        defiler_en_haut();
      });
    },
    [proteger_saisie, fermer_tiroirs],
  );

  const revenir_historique = useCallback(() => {
    const e = etat.current;
    const { emplacement, historique } = depiler_historique(e.pile_historique, emplacement_courant());
    if (!emplacement) return;
    set_pile_historique(historique);
    if (emplacement.ecran === "module" && emplacement.moduleId) set_module_courant(emplacement.moduleId);
    set_ecran_courant(emplacement.ecran);
    if (emplacement.ecran === "accueil") void rafraichir_compteurs();
  }, [rafraichir_compteurs]);

  const executer_chaine_retour = useCallback(() => {
    const e = etat.current;
    chaine_retour({
      fenetre: window,
      rapport_ouvert: e.demande_rapport !== null,
      fermer_rapport: () => set_demande_rapport(null),
      action_en_attente: e.action_en_attente !== null,
      abandonner_action: () => set_action_en_attente(null),
      dialogue_sauvegarde_ouvert: e.dialogue_sauvegarde_ouvert,
      fermer_dialogue_sauvegarde: () => set_dialogue_sauvegarde_ouvert(false),
      conflits_en_attente: e.conflits_en_attente.length > 0,
      vider_conflits: () => set_conflits_en_attente([]),
      tiroir_ouvert: e.menu_modules_ouvert || e.menu_plus_ouvert,
      fermer_tiroirs,
      revenir_historique,
    });
  }, [fermer_tiroirs, revenir_historique]);

  useEffect(() => {
    const surPopstate = () => {
      executer_chaine_retour();
      reposer_garde_historique(window);
    };
    window.addEventListener(EVENEMENT_RETOUR, executer_chaine_retour);
    window.addEventListener("popstate", surPopstate);
    const retirer_bouton_mobile = ecouter_bouton_retour_mobile(executer_chaine_retour);
    if (!gardes_historique_posees) {
      gardes_historique_posees = true;
      poser_gardes_historique(window);
    }
    return () => {
      window.removeEventListener(EVENEMENT_RETOUR, executer_chaine_retour);
      window.removeEventListener("popstate", surPopstate);
      retirer_bouton_mobile();
    };
  }, [executer_chaine_retour]);

  // ---------- Sessions ----------

  const fin_session_secondaire = useCallback((message: string) => {
    const jeton = etat.current.jeton_session_wifi;
    if (jeton) void deconnecter_session_wifi(jeton);
    else memoriser_jeton_wifi(null);
    set_jeton_session_wifi("");
    set_compte_connecte(null);
    set_tables_recues({});
    set_message_rejoindre(message);
  }, []);

  const verrouiller_ou_deconnecter = useCallback(() => {
    const e = etat.current;
    appliquer_theme(e.theme_courant, e.compte_connecte?.id);
    if (e.mode_secondaire) {
      fin_session_secondaire(MESSAGE_DECONNEXION_WIFI);
      return;
    }
    retirer_session_uid();
    set_raison_verrouillage(RAISON_VERROUILLAGE_MANUEL);
    set_session_verrouillee(true);
    fermer_tiroirs();
  }, [fin_session_secondaire, fermer_tiroirs]);

  const terminer_session_inactive = useCallback(
    (cause: CauseFinSession) => {
      if (etat.current.mode_secondaire) {
        fin_session_secondaire(MESSAGES_FIN_WIFI[cause]);
        return;
      }
      retirer_session_uid();
      set_raison_verrouillage(RAISONS_VERROUILLAGE_AUTO[cause]);
      set_session_verrouillee(true);
    },
    [fin_session_secondaire],
  );

  utiliser_verrouillage_inactivite({
    actif: application_prete && compte_connecte !== null && !session_verrouillee,
    secondaire: mode_secondaire,
    cle: `${compte_connecte?.id ?? ""}|${jeton_session_wifi}`,
    derniere_activite,
    terminer: terminer_session_inactive,
  });

  const creer_compte_proprietaire = useCallback(
    async (identifiant: string, pin: string, structure: Structure) => {
      const compte = await creer_compte_proprietaire_local(identifiant, pin, structure);
      try {
        ecrire_session_uid(compte.id);
      } catch {
        // The account exists and is signed in for this page; a reload asks for the PIN.
      }
      derniere_activite.current = Date.now();
      set_compte_connecte(compte);
      set_comptes_locaux([compte]);
      set_session_verrouillee(false);
      set_raison_verrouillage("");
      set_structure_courante(structure);
      set_ecran_courant("accueil");
      void rafraichir_compteurs();
    },
    [rafraichir_compteurs],
  );

  const sur_deverrouillage = useCallback((compte: Compte) => {
    try {
      ecrire_session_uid(compte.id);
    } catch {
      // As above: signed in for this page only.
    }
    derniere_activite.current = Date.now();
    set_compte_connecte(compte);
    set_session_verrouillee(false);
    set_raison_verrouillage("");
    set_ecran_courant("accueil");
  }, []);

  const entrer_mode_secondaire = useCallback(() => {
    memoriser_mode_secondaire(true);
    // The account chosen for the PIN lock is the principal's, not this team's.
    set_compte_connecte(null);
    set_session_verrouillee(false);
    set_mode_secondaire(true);
    set_info_detection({ estSecondaire: true, inviteParam: "" });
    set_message_rejoindre("");
  }, []);

  /** A sign-in or an accepted join request of the join screen. */
  const sur_connexion_wifi = useCallback((session: unknown) => {
    if (!session || typeof session !== "object") return;
    const { token, compte, structure } = session as Record<string, unknown>;
    if (typeof token !== "string" || !token || !compte || typeof compte !== "object") return;
    memoriser_jeton_wifi(token);
    set_jeton_session_wifi(token);
    set_en_ligne_wifi(true);
    set_compte_connecte(lire_compte(compte as Record<string, unknown>));
    set_message_rejoindre("");
    if (structure && typeof structure === "object") set_structure_courante(structure_avec_defauts(structure));
    derniere_activite.current = Date.now();
    set_ecran_courant("accueil");
    // The first snapshot read belongs to the secondary client, not built into this page yet.
  }, []);

  const quitter_mode_secondaire = useCallback(() => {
    memoriser_mode_secondaire(false);
    memoriser_jeton_wifi(null);
    set_jeton_session_wifi("");
    set_message_rejoindre("");
    // Back to this device's own data: its accounts locked behind the PIN when
    // there are any (never the setup wizard over an existing owner), and its
    // own settings and counts instead of the team's.
    const revenir = (d: DonneesDemarrage | null) => {
      if (d) {
        const session = session_depuis_comptes(d.comptes, null);
        set_comptes_locaux(d.comptes);
        set_compte_connecte(session.compte_connecte);
        set_session_verrouillee(session.session_verrouillee);
        set_raison_verrouillage(session.raison_verrouillage);
        set_structure_courante(d.structure ?? structure_avec_defauts(null));
        if (d.indicatif_invitation) set_indicatif_invitation(d.indicatif_invitation);
        if (d.invitations) set_invitations_courantes(d.invitations);
      }
      set_tables_recues({});
      set_mode_secondaire(false);
      compter_fiches_modules(false).then(set_compteurs_fiches, () => undefined);
    };
    lire_donnees_demarrage().then(revenir, () => revenir(null));
  }, []);

  // ---------- Display preferences ----------

  utiliser_clavier_ecran();

  const id_compte = compte_connecte?.id;

  useEffect(() => {
    if (preferences_de === id_compte) return;
    set_theme_courant(lire_theme(id_compte));
    set_affichage_formulaire(lire_affichage_formulaire(id_compte));
    set_preferences_de(id_compte);
  }, [id_compte, preferences_de]);

  useEffect(() => {
    // Wait until the preferences of a newly signed-in account are loaded,
    // or the previous account's would be stored under its keys.
    if (preferences_de !== id_compte) return;
    appliquer_theme(theme_courant, id_compte);
  }, [theme_courant, id_compte, session_verrouillee, preferences_de]);

  useEffect(() => {
    if (preferences_de !== id_compte) return;
    appliquer_affichage_formulaire(affichage_formulaire, id_compte);
  }, [affichage_formulaire, id_compte, preferences_de]);

  const telephone_ref = useRef(affichage_telephone);
  const mettre_a_jour_affichage_telephone = useCallback(() => {
    const telephone = appliquer_affichage_telephone();
    if (telephone !== telephone_ref.current) {
      telephone_ref.current = telephone;
      set_affichage_telephone(telephone);
      set_affichage_formulaire(lire_affichage_formulaire(etat.current.compte_connecte?.id));
    }
    const titre = titreRef.current;
    if (!titre) return;
    if (telephone) ajuster_taille_texte(titre, { minPx: 10, maxPx: 16.5 });
    else {
      titre.style.fontSize = "";
      titre.style.letterSpacing = "";
    }
  }, []);

  useLayoutEffect(() => {
    mettre_a_jour_affichage_telephone();
  }, [mettre_a_jour_affichage_telephone, id_compte, application_prete, session_verrouillee, ecran_courant]);

  useEffect(() => {
    window.addEventListener("resize", mettre_a_jour_affichage_telephone);
    window.addEventListener("orientationchange", mettre_a_jour_affichage_telephone);
    return () => {
      window.removeEventListener("resize", mettre_a_jour_affichage_telephone);
      window.removeEventListener("orientationchange", mettre_a_jour_affichage_telephone);
    };
  }, [mettre_a_jour_affichage_telephone]);

  // ---------- Rendering ----------

  const porte = porte_active({
    application_prete,
    erreur_demarrage,
    mode_secondaire,
    compte_connecte: compte_connecte !== null,
    session_verrouillee,
  });

  // Leaving for the join screen is offered only once that screen exists.
  const rejoindre_disponible = ecran_rejoindre_monte !== null;

  if (porte === "chargement") {
    return (
      <div style={{ padding: 24 }} data-testid="porte-chargement">
        {`Chargement de ${config_application.nom}...`}
      </div>
    );
  }

  if (porte === "erreur_demarrage") {
    return (
      <div style={{ padding: 24, maxWidth: 640 }} data-testid="porte-erreur-demarrage">
        <p role="alert" className="moltra-error" style={{ fontWeight: 700 }}>
          {erreur_demarrage}
        </p>
        <p>{CONSEIL_ECHEC_DEMARRAGE}</p>
        <button type="button" className="moltra-btn primaire" onClick={() => window.location.reload()}>
          Réessayer
        </button>
      </div>
    );
  }

  if (porte === "rejoindre") {
    return (
      <CadrePorte testid="porte-rejoindre">
        {ecran_rejoindre_monte
          ? ecran_rejoindre_monte({
              structureNom: info_detection.structure_nom,
              inviteParam: info_detection.inviteParam,
              messageInitial: message_rejoindre,
              onQuitterModeSecondaire:
                hote_natif_present() || !page_servie_par_maitre() ? quitter_mode_secondaire : undefined,
              onConnecteWifi: sur_connexion_wifi,
            })
          : null}
      </CadrePorte>
    );
  }

  if (porte === "premier_demarrage") {
    return (
      <CadrePorte testid="porte-premier-demarrage">
        <AssistantPremierDemarrage
          onTerminer={creer_compte_proprietaire}
          onRejoindreEquipe={rejoindre_disponible ? entrer_mode_secondaire : undefined}
        />
      </CadrePorte>
    );
  }

  if (porte === "deverrouillage") {
    return (
      <CadrePorte testid="porte-deverrouillage">
        <EcranDeverrouillage
          comptes={comptes_locaux}
          raisonVerrouillage={raison_verrouillage}
          onConnecte={sur_deverrouillage}
          onRejoindreEquipe={rejoindre_disponible ? entrer_mode_secondaire : undefined}
        />
      </CadrePorte>
    );
  }

  const compte = compte_connecte ?? compte_vide();

  const contexte: ContexteEcran = {
    compte,
    droits: droits_courants,
    mode_secondaire,
    structure: structure_courante,
    definir_structure: set_structure_courante,
    module_courant,
    definir_module_courant: set_module_courant,
    tables_recues,
    en_ligne_wifi,
    mode_formation,
    definir_mode_formation: set_mode_formation,
    compteurs_fiches,
    rafraichir_compteurs,
    comptes_locaux,
    recharger_comptes,
    naviguer_vers_ecran,
    ouvrir_module,
    definir_formulaire_modifie: set_formulaire_modifie,
    definir_vue_module: set_vue_module,
    ouvrir_rapport: (demande) => {
      set_statut_visionneuse("");
      set_demande_rapport(demande);
    },
    theme: theme_courant,
    definir_theme: set_theme_courant,
    affichage_formulaire,
    definir_affichage_formulaire: set_affichage_formulaire,
    affichage_telephone,
    orientations_documents,
    filtre_parametres,
    definir_filtre_parametres: set_filtre_parametres,
    entrees_journal,
    indicatif_invitation,
    invitations_courantes,
    definir_invitations_courantes: set_invitations_courantes,
    verrouiller_ou_deconnecter,
  };

  const ecran_visible: Exclude<CleEcran, "contrats"> | null = ecran_courant === "contrats" ? null : ecran_courant;
  const rendu = ecran_visible ? ecrans_montes[ecran_visible] : undefined;
  const ecran_permis = ecran_autorise(ecran_courant, droits_courants, mode_secondaire);

  const actions: ActionsCadre = {
    naviguer_vers_ecran,
    ouvrir_module,
    declencher_retour: () => declencher_retour(window),
    basculer_menu_modules: () => {
      set_menu_plus_ouvert(false);
      set_menu_modules_ouvert((o) => !o);
    },
    basculer_menu_plus: () => {
      set_menu_modules_ouvert(false);
      set_menu_plus_ouvert((o) => !o);
    },
    fermer_tiroirs,
    basculer_barre_laterale: () => set_barre_laterale_repliee((r) => !r),
    basculer_theme: (fermer) => {
      set_theme_courant((t) => (t === "clair" ? "sombre" : "clair"));
      if (fermer) fermer_tiroirs();
    },
    verrouiller_ou_deconnecter,
  };

  return (
    <CadreApplication
      compte={compte}
      droits={droits_courants}
      secondaire={mode_secondaire}
      theme={theme_courant}
      ecran={ecran_courant}
      moduleCourant={module_courant}
      vueModule={vue_module}
      menuModulesOuvert={menu_modules_ouvert}
      menuPlusOuvert={menu_plus_ouvert}
      barreLateraleRepliee={barre_laterale_repliee}
      rappelMaj={false}
      monte={ecran_monte}
      titreRef={titreRef}
      actions={actions}
      contenu={rendu && ecran_permis ? rendu(contexte) : null}
      dialogues={
        <>
          {demande_rapport ? (
            <VisionneuseRapport
              demande={demande_rapport}
              structure={structure_courante}
              statut={statut_visionneuse}
              onStatut={set_statut_visionneuse}
              onChangerOrientation={(orientation: OrientationA4) =>
                set_demande_rapport((d) => (d ? { ...d, orientation } : d))
              }
              onFermer={() => set_demande_rapport(null)}
            />
          ) : null}
          {action_en_attente ? (
            <DialogueQuitterFormulaire
              onContinuer={() => set_action_en_attente(null)}
              onQuitter={() => {
                const action = action_en_attente;
                set_action_en_attente(null);
                set_formulaire_modifie(false);
                action.executer();
              }}
            />
          ) : null}
        </>
      }
    />
  );
}
