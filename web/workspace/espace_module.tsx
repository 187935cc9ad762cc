// The working screen of one business module: key figures, list, record form,
// record sheet, bulk delete, CSV, A4 documents.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type ChangeEvent } from "react";
import { cle_affichage_fiche } from "../data/champs/cle_affichage_fiche";
import type { Module, ValeursFiche } from "../data/modules/types";
import type { DocumentA4, StructureDocument } from "../documents/document_a4";
import type { OrientationA4 } from "../documents/orientation_document";
import { libelle_orientation, memoriser_orientation, orientation_memorisee } from "../documents/orientation_document";
import type { AlignementCellule, PreferencesTableau } from "../documents/preferences_tableau";
import {
  aligner_cellule,
  aligner_colonne,
  alignement_effectif,
  changer_densite,
  memoriser_preferences_tableau,
  nombre_reglages_alignement,
  preferences_tableau_module,
  reinitialiser_preferences_tableau,
} from "../documents/preferences_tableau";
import { SelecteurOrientationA4 } from "../documents/selecteur_orientation_a4";
import { exporter_pdf_a4, generer_pdf_base64, imprimer_document_a4 } from "../documents/services_document_a4";
import { VisionneuseDocumentA4 } from "../documents/visionneuse_document_a4";
import { base64_texte_utf8 } from "../shell/base64";
import { enregistrer_fichier_appareil } from "../shell/fichiers_appareil";
import { texte_erreur } from "../shell/hote";
import { element_icone } from "../shell/icone";
import { lire_vue_module, memoriser_vue_module } from "../shell/navigation";
import { envoyer_whatsapp } from "../shell/whatsapp";
import { droits_du_role } from "../team/roles";
import {
  charger_fiches_module,
  ecrire_fiche_module,
  ecrire_fiches_importees,
  supprimer_fiches_module,
  via_maitre,
  type DonneesModule,
  type EcrireExterne,
  type SourceFiches,
} from "./acces_fiches";
import { BarreAlignement, type CibleAlignement, type PorteeAlignement } from "./barre_alignement";
import { DialogueCreationRapide, type EtatCreationRapide } from "./creation_rapide";
import { lire_csv_module, nom_fichier_csv_module, texte_csv_module, TYPE_MIME_CSV, ErreurLectureCsv } from "./csv_module";
import { DialogueQuitterFormulaire, DialogueSuppression, FeuilleActionsLigne, LigneMessage } from "./dialogues_module";
import { construire_document_module, texte_resume_whatsapp, type TypeDocumentModule } from "./documents_module";
import { FicheDetaillee } from "./fiche_detaillee";
import { FormulaireFiche } from "./formulaire_fiche";
import { cartes_indicateurs, ligne_compte } from "./indicateurs_module";
import { FILTRE_TOUS, filtrer_fiches, prechauffer_recherche, premier_champ_statut, tri_apres_clic, trier_fiches, type SensTri } from "./recherche_tri";
import { PAS_RENDU } from "./rendu_progressif";
import { colonnes_bureau, TableauBureau } from "./tableau_bureau";
import { TableauTelephone } from "./tableau_telephone";
import {
  appliquer_changement_champ,
  effacer_brouillon,
  ecrire_brouillon,
  erreur_creation_rapide,
  lire_brouillon,
  valeurs_calculees,
  valeurs_fiche_existante,
  valeurs_initiales_fiche,
  valeurs_nouveau_formulaire,
  valider_formulaire,
} from "./valeurs_formulaire";

export type VueModule = "liste" | "formulaire" | "fiche";

export interface ProprietesEspaceModule {
  config: Module;
  utilisateur: string;
  /** Without a role the screen gets the rights of the least-privileged one. */
  role?: string;
  devise?: string;
  structure: StructureDocument;
  modeFormation: boolean;
  tablesExternes?: Readonly<Record<string, readonly ValeursFiche[]>>;
  onMutationExterne?: EcrireExterne;
  onEntrainerFormulaire?: (moduleId: string) => void;
  onDonneesModifiees?: () => void;
  onDirtyChange?: (modifie: boolean) => void;
  onVueChange?: (vue: VueModule) => void;
}

interface VueMemorisee {
  recherche: string;
  filtre: string;
  triColonne: string | null;
  triSens: SensTri;
  defilement: number;
}

interface DemandeDocument {
  titre: string;
  cibles: readonly ValeursFiche[];
  typeDocument: TypeDocumentModule;
  orientation: OrientationA4;
}

interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

const LARGEUR_TELEPHONE = 640;
const MESSAGE_CSV_ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

function est_telephone(): boolean {
  return typeof window !== "undefined" && window.innerWidth < LARGEUR_TELEPHONE;
}

/** On a phone the save button sits far below the first fields: bring the first refused field into view. */
function montrer_premiere_erreur(): void {
  if (typeof window === "undefined" || typeof requestAnimationFrame !== "function") return;
  requestAnimationFrame(() => {
    const champ = document.querySelector(".moltra-form-grid .moltra-error")?.closest(".moltra-field");
    champ?.scrollIntoView?.({ block: "center", behavior: "instant" });
  });
}

function id_de(fiche: ValeursFiche): string {
  return fiche.id === undefined || fiche.id === null ? "" : String(fiche.id);
}

/** The bytes of a chosen file (FileReader: older web views lack Blob.arrayBuffer). */
function lire_octets(fichier: Blob): Promise<ArrayBuffer> {
  return new Promise((resoudre, rejeter) => {
    const lecteur = new FileReader();
    lecteur.onload = () => resoudre(lecteur.result as ArrayBuffer);
    lecteur.onerror = () => rejeter(lecteur.error ?? new Error("lecture impossible"));
    lecteur.readAsArrayBuffer(fichier);
  });
}

export function espace_module(props: ProprietesEspaceModule) {
  return <EspaceModule {...props} />;
}

/** Opening another module or switching training mode starts the screen afresh. */
export function EspaceModule(props: ProprietesEspaceModule) {
  return <EspaceModuleOuvert key={`${props.config.id}|${props.modeFormation ? "formation" : "reel"}`} {...props} />;
}

function EspaceModuleOuvert(props: ProprietesEspaceModule) {
  const { config, modeFormation } = props;
  const devise = props.devise || "FCFA";
  const droits = useMemo(() => droits_du_role(props.role), [props.role]);
  const [memorisee] = useState(() => lire_vue_module<VueMemorisee>(config.id));

  const source: SourceFiches = {
    modeFormation,
    utilisateur: props.utilisateur,
    tablesExternes: props.tablesExternes,
    onMutationExterne: props.onMutationExterne,
  };
  const sourceRef = useRef(source);
  sourceRef.current = source;
  const propsRef = useRef(props);
  propsRef.current = props;

  // ---- Screen state ----
  const [fiches, setFiches] = useState<ValeursFiche[]>([]);
  const [chargement, setChargement] = useState(true);
  const [listesReference, setListesReference] = useState<Record<string, ValeursFiche[]>>({});
  const [recherche, setRecherche] = useState(memorisee?.recherche ?? "");
  const [filtre, setFiltre] = useState(memorisee?.filtre ?? FILTRE_TOUS);
  const [triColonne, setTriColonne] = useState<string | null>(
    memorisee ? memorisee.triColonne : (config.triDefaut?.colonne ?? null),
  );
  const [triSens, setTriSens] = useState<SensTri>(memorisee ? memorisee.triSens : (config.triDefaut?.sens ?? "desc"));
  const defilement = useRef(memorisee?.defilement ?? 0);
  const [vue, setVue] = useState<VueModule>("liste");
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const [message, setMessage] = useState("");
  const [statutViewer, setStatutViewer] = useState("");
  const [demande, setDemande] = useState<DemandeDocument | null>(null);
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);
  const [orientations, setOrientations] = useState<Record<TypeDocumentModule, OrientationA4>>(() => ({
    liste: orientation_memorisee("liste"),
    fiche: orientation_memorisee("fiche"),
    vierge: orientation_memorisee("vierge"),
  }));
  const [preferences, setPreferences] = useState<PreferencesTableau>(() => preferences_tableau_module(config.id));
  const [modeAlignement, setModeAlignement] = useState(false);
  const [portee, setPortee] = useState<PorteeAlignement>("cellule");
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [tiroir, setTiroir] = useState(false);
  const [menuLigne, setMenuLigne] = useState<string | null>(null);
  const [telephone, setTelephone] = useState(est_telephone);

  // ---- Form and sheet state ----
  const [valeurs, setValeurs] = useState<ValeursFiche>({});
  const [erreurs, setErreurs] = useState<Record<string, string>>({});
  const [idEdite, setIdEdite] = useState<string | null>(null);
  const [versionBase, setVersionBase] = useState<number | null>(null);
  const [ficheOuverte, setFicheOuverte] = useState<ValeursFiche | null>(null);
  const [modifie, setModifie] = useState(false);
  const [dialogueQuitter, setDialogueQuitter] = useState(false);
  const [creation, setCreation] = useState<EtatCreationRapide | null>(null);

  const demandeRef = useRef(demande);
  demandeRef.current = demande;
  const vueRef = useRef(vue);
  vueRef.current = vue;

  // ---- Data loading ----
  const generation = useRef(0);
  const recharger = useCallback(async (): Promise<DonneesModule | null> => {
    const g = ++generation.current;
    setChargement(true);
    try {
      const donnees = await charger_fiches_module(config, sourceRef.current);
      if (g !== generation.current) return donnees;
      setFiches(donnees.fiches);
      setListesReference(donnees.listesReference);
      // Once the list is drawn, so that the first keystroke only filters.
      setTimeout(() => prechauffer_recherche(donnees.fiches), 50);
      if (via_maitre(sourceRef.current)) {
        setFicheOuverte((ouverte) =>
          ouverte ? (donnees.fiches.find((f) => id_de(f) === id_de(ouverte)) ?? ouverte) : ouverte,
        );
      }
      return donnees;
    } catch (e) {
      if (g === generation.current) setMessage(`Lecture de la base locale impossible : ${texte_erreur(e)}`);
      return null;
    } finally {
      if (g === generation.current) setChargement(false);
    }
  }, [config]);

  useEffect(() => {
    void recharger();
  }, [recharger, props.tablesExternes]);

  // ---- Window width ----
  useEffect(() => {
    const suivre = () => setTelephone(est_telephone());
    window.addEventListener("resize", suivre);
    return () => window.removeEventListener("resize", suivre);
  }, []);

  // ---- View cache ----
  useEffect(() => {
    memoriser_vue_module<VueMemorisee>(config.id, {
      recherche,
      filtre,
      triColonne,
      triSens,
      defilement: defilement.current,
    });
  }, [config.id, recherche, filtre, triColonne, triSens]);

  const sauver_defilement = useCallback(() => {
    defilement.current = window.scrollY;
    const vueCache = lire_vue_module<VueMemorisee>(config.id);
    if (vueCache) memoriser_vue_module<VueMemorisee>(config.id, { ...vueCache, defilement: defilement.current });
  }, [config.id]);

  // Rows the table had drawn, so that coming back to the list draws as many
  // and the saved scroll position still lies within the table.
  const lignesDessinees = useRef(PAS_RENDU);
  const noter_lignes = useCallback((n: number) => {
    lignesDessinees.current = n;
  }, []);

  const restaurer_defilement = useCallback(() => {
    requestAnimationFrame(() => window.scrollTo({ top: defilement.current, left: 0, behavior: "instant" }));
  }, []);

  // A form or a sheet opened from far down the list starts at its own top,
  // not at the list's scroll offset (on a phone that would be its end).
  useEffect(() => {
    if (vue === "liste") return;
    try {
      window.scrollTo({ top: 0, left: 0, behavior: "instant" });
    } catch {
      // Views without scrolling.
    }
  }, [vue]);

  // ---- Reports to the shell ----
  useEffect(() => {
    propsRef.current.onVueChange?.(vue);
  }, [vue]);
  useEffect(() => {
    propsRef.current.onDirtyChange?.(vue === "formulaire" && modifie);
  }, [vue, modifie]);

  const donnees_modifiees = () => propsRef.current.onDonneesModifiees?.();

  // ---- What the list shows ----
  const rechercheDifferee = useDeferredValue(recherche);
  // Sorting the whole table once and filtering the sorted list gives the same
  // order as sorting what is shown (the sort is stable), and a keystroke then
  // only filters.
  const triees = useMemo(() => trier_fiches(config, fiches, triColonne, triSens), [config, fiches, triColonne, triSens]);
  const affichees = useMemo(
    () => filtrer_fiches(config, triees, rechercheDifferee, filtre),
    [config, triees, rechercheDifferee, filtre],
  );
  const cleAffichage = JSON.stringify([rechercheDifferee, filtre, triColonne, triSens]);
  const cartes = useMemo(() => cartes_indicateurs(config, affichees, devise), [config, affichees, devise]);
  const champStatut = premier_champ_statut(config);

  // ---- Selection ----
  const basculer = useCallback((id: string) => {
    setSelection((avant) => {
      const apres = new Set(avant);
      if (apres.has(id)) apres.delete(id);
      else apres.add(id);
      return apres;
    });
  }, []);
  const afficheesRef = useRef(affichees);
  afficheesRef.current = affichees;
  const basculer_tout = useCallback(() => {
    setSelection((avant) => {
      const shown = afficheesRef.current;
      if (shown.length > 0 && avant.size === shown.length) return new Set();
      return new Set(shown.map(id_de));
    });
  }, []);

  const trier = useCallback(
    (cle: string) => {
      const suivant = tri_apres_clic(triColonne, triSens, cle);
      setTriColonne(suivant.colonne);
      setTriSens(suivant.sens);
    },
    [triColonne, triSens],
  );

  // ---- Opening the form and the sheet ----
  const ouvrir_nouveau = () => {
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : la création d'enregistrements n'est pas autorisée.");
      return;
    }
    sauver_defilement();
    setValeurs(valeurs_nouveau_formulaire(config, lire_brouillon(config.id, modeFormation)));
    setIdEdite(null);
    setVersionBase(null);
    setErreurs({});
    setModifie(false);
    setDialogueQuitter(false);
    setTiroir(false);
    setMenuLigne(null);
    setVue("formulaire");
  };

  const ouvrir_existant = useCallback(
    (fiche: ValeursFiche) => {
      if (!droits.peutEcrire) {
        setMessage("Rôle Lecteur : la modification n'est pas autorisée.");
        return;
      }
      if (vueRef.current === "liste") sauver_defilement();
      const version = Number(fiche.version_enregistrement);
      setValeurs(valeurs_fiche_existante(config, fiche));
      setIdEdite(id_de(fiche));
      setVersionBase(Number.isFinite(version) && version > 0 ? version : 1);
      setErreurs({});
      setModifie(false);
      setDialogueQuitter(false);
      setTiroir(false);
      setMenuLigne(null);
      setVue("formulaire");
    },
    [config, droits.peutEcrire, sauver_defilement],
  );

  const ouvrir_fiche = useCallback(
    (fiche: ValeursFiche) => {
      sauver_defilement();
      setMenuLigne(null);
      setFicheOuverte(fiche);
      setVue("fiche");
    },
    [sauver_defilement],
  );

  const retour_liste = (verifier = true) => {
    if (verifier && vue === "formulaire" && modifie) {
      setDialogueQuitter(true);
      return;
    }
    setModifie(false);
    setDialogueQuitter(false);
    setVue("liste");
    setIdEdite(null);
    setVersionBase(null);
    restaurer_defilement();
  };

  // ---- Field changes and saving ----
  const changer_champ = (cle: string, valeur: unknown, listes = listesReference) => {
    setValeurs((avant) => {
      const apres = appliquer_changement_champ(config, avant, cle, valeur, listes);
      if (idEdite === null) ecrire_brouillon(config, modeFormation, apres);
      return apres;
    });
    setModifie(true);
  };

  const echec_magasin = (e: unknown) => `Échec de l'enregistrement dans la base locale : ${texte_erreur(e)}`;

  // One write of the form, quick creation or deletion at a time: a double
  // click or a repeated Enter would otherwise store the same new record twice.
  const ecritureEnCours = useRef(false);
  const une_ecriture_a_la_fois = async (ecrire: () => Promise<void>) => {
    if (ecritureEnCours.current) return;
    ecritureEnCours.current = true;
    try {
      await ecrire();
    } finally {
      ecritureEnCours.current = false;
    }
  };

  const enregistrer_formulaire = () => une_ecriture_a_la_fois(enregistrer_formulaire_une_fois);
  const enregistrer_formulaire_une_fois = async () => {
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : enregistrement refusé (lecture seule).");
      return;
    }
    const calculees = valeurs_calculees(config, valeurs);
    const trouvees = valider_formulaire(config, calculees);
    setErreurs(trouvees);
    if (Object.keys(trouvees).length > 0) {
      setDialogueQuitter(false);
      montrer_premiere_erreur();
      return;
    }
    const nouveau = idEdite === null;
    const fiche: ValeursFiche = { ...calculees, est_exemple: false };
    if (!nouveau) fiche.id = idEdite;
    let reponse;
    try {
      reponse = await ecrire_fiche_module(sourceRef.current, config.table, fiche, nouveau ? undefined : (versionBase ?? 1));
    } catch (e) {
      // Nothing was stored: the form stays as it is, the failure is said.
      setDialogueQuitter(false);
      setMessage(echec_magasin(e));
      return;
    }
    if (!reponse.ok) {
      setMessage(reponse.message || "Enregistrement non appliqué.");
      setDialogueQuitter(false);
      if (reponse.conflit) {
        setModifie(false);
        setIdEdite(null);
        setVersionBase(null);
        setVue("liste");
      }
      return;
    }
    if (nouveau) effacer_brouillon(config.id, modeFormation);
    setMessage(reponse.message || (nouveau ? "Enregistrement créé avec succès." : "Modifications enregistrées."));
    setModifie(false);
    setDialogueQuitter(false);
    setIdEdite(null);
    setVersionBase(null);
    setFicheOuverte(reponse.record ?? null);
    await recharger();
    donnees_modifiees();
    setVue("liste");
    restaurer_defilement();
  };

  // ---- Quick creation ----
  const creation_rapide = (champCle: string, modCible: Module) => {
    if (!droits.peutEcrire) return;
    setCreation({ champCle, modCible, valeurs: valeurs_initiales_fiche(modCible), erreur: "" });
  };

  const creer_rapidement = () => une_ecriture_a_la_fois(creer_rapidement_une_fois);
  const creer_rapidement_une_fois = async () => {
    if (!creation) return;
    const { modCible, champCle } = creation;
    const erreur = (texte: string) => setCreation((c) => (c ? { ...c, erreur: texte } : c));
    if (!droits.peutEcrire) {
      erreur("Rôle Lecteur : création refusée.");
      return;
    }
    const calculees = valeurs_calculees(modCible, creation.valeurs);
    const probleme = erreur_creation_rapide(modCible, calculees);
    if (probleme) {
      erreur(probleme);
      return;
    }
    let reponse;
    try {
      reponse = await ecrire_fiche_module(sourceRef.current, modCible.table, { ...calculees, est_exemple: false });
    } catch (e) {
      erreur(echec_magasin(e));
      return;
    }
    if (!reponse.ok || !reponse.record) {
      erreur(reponse.message || "Création rapide refusée.");
      return;
    }
    const cle = cle_affichage_fiche(reponse.record);
    const donnees = await recharger();
    changer_champ(champCle, cle, donnees?.listesReference ?? listesReference);
    setCreation(null);
    donnees_modifiees();
    setMessage(reponse.message || `${modCible.objetCentral} « ${cle} » créé et sélectionné.`);
  };

  // ---- Deletion ----
  const demander_suppression = (ids: string[], libelle: string) => {
    if (!droits.peutSupprimer) {
      setMessage("Votre rôle ne permet pas la suppression d'enregistrements.");
      return;
    }
    setSuppression({ ids, libelle });
  };

  const confirmer_suppression = () => une_ecriture_a_la_fois(confirmer_suppression_une_fois);
  const confirmer_suppression_une_fois = async () => {
    if (!suppression || !droits.peutSupprimer) return;
    const { ids } = suppression;
    let resultat;
    try {
      resultat = await supprimer_fiches_module(sourceRef.current, config.table, ids);
    } catch (e) {
      setSuppression(null);
      setMessage(`Échec de la suppression dans la base locale : ${texte_erreur(e)}`);
      return;
    }
    setSuppression(null);
    if (!resultat.ok) {
      setMessage(resultat.message ?? "Suppression refusée par l'appareil maître.");
      return;
    }
    setSelection((avant) => new Set([...avant].filter((id) => !ids.includes(id))));
    if (ficheOuverte && ids.includes(id_de(ficheOuverte))) {
      setFicheOuverte(null);
      if (vue === "fiche") retour_liste(false);
    }
    await recharger();
    donnees_modifiees();
    setMessage(`${ids.length} élément(s) supprimé(s) définitivement.`);
  };

  // ---- CSV ----
  const champFichier = useRef<HTMLInputElement>(null);

  const exporter_csv_module = async () => {
    const texte = texte_csv_module(config, affichees);
    const resultat = await enregistrer_fichier_appareil(
      nom_fichier_csv_module(config),
      TYPE_MIME_CSV,
      base64_texte_utf8(texte),
      false,
    );
    setMessage(resultat.ok ? `${affichees.length} ligne(s) CSV exportée(s). ${resultat.message}` : resultat.message);
  };

  const importer_csv_module = async (fichier: File) => {
    if (!droits.peutEcrire) {
      setMessage("Rôle Lecteur : import CSV refusé.");
      return;
    }
    let lues: ValeursFiche[];
    try {
      // Bytes that are not UTF-8 refuse the file rather than import mangled text.
      const texte = new TextDecoder("utf-8", { fatal: true }).decode(await lire_octets(fichier));
      lues = lire_csv_module(config, texte);
    } catch (e) {
      setMessage(e instanceof ErreurLectureCsv ? e.message : MESSAGE_CSV_ILLISIBLE);
      return;
    }
    let ecrites: number;
    try {
      ecrites = await ecrire_fiches_importees(sourceRef.current, config.table, lues);
    } catch (e) {
      setMessage(
        via_maitre(sourceRef.current)
          ? `Import CSV interrompu : ${texte_erreur(e)}`
          : `Import CSV annulé : la base locale a refusé l'enregistrement (${texte_erreur(e)}). Aucune ligne n'a été importée.`,
      );
      return;
    }
    await recharger();
    donnees_modifiees();
    setMessage(`${ecrites} ligne(s) importée(s) depuis le fichier CSV.`);
  };

  const choisir_fichier = (e: ChangeEvent<HTMLInputElement>) => {
    const fichier = e.target.files?.[0];
    e.target.value = "";
    if (fichier) void importer_csv_module(fichier);
  };

  // ---- Documents ----
  const contexteDocument = { module: config, structure: props.structure, devise, preferences };
  const document_de = (d: DemandeDocument): DocumentA4 =>
    construire_document_module(contexteDocument, d.cibles, d.titre, d.orientation, d.typeDocument);
  const base_fichier = (d: DemandeDocument) => (d.typeDocument === "vierge" ? `fiche-vierge-${config.id}` : config.id);

  const annoncer = (texte: string) => {
    if (demandeRef.current) setStatutViewer(texte);
    else setMessage(texte);
  };

  const ouvrir_document = (cibles: readonly ValeursFiche[], titre: string, typeDocument: TypeDocumentModule) => {
    setStatutViewer("");
    setDemande({ titre, cibles, typeDocument, orientation: orientations[typeDocument] });
  };

  const imprimer_direct = async (d: DemandeDocument) => {
    const libelle = libelle_orientation(d.orientation);
    try {
      const r = await imprimer_document_a4(document_de(d));
      annoncer(r.message ? `${r.message} (${libelle})` : r.ok ? `Impression prête (${libelle}).` : "Impression impossible.");
    } catch (e) {
      annoncer(`Erreur impression : ${texte_erreur(e)}`);
    }
  };

  const exporter_pdf = async (d: DemandeDocument, ouvrir: boolean) => {
    const libelle = libelle_orientation(d.orientation);
    try {
      const nom = `${base_fichier(d)}-${d.orientation}-${Date.now()}.pdf`;
      const r = await exporter_pdf_a4(document_de(d), nom, ouvrir);
      annoncer(r.message ? `${r.message} (${libelle})` : r.ok ? `Export PDF terminé (${libelle}).` : "Échec de l'export PDF.");
    } catch (e) {
      annoncer(`Erreur export PDF : ${texte_erreur(e)}`);
    }
  };

  const changer_orientation = (type: TypeDocumentModule, orientation: OrientationA4) => {
    memoriser_orientation(type, orientation);
    setOrientations((o) => ({ ...o, [type]: orientation }));
    setDemande((d) => (d && d.typeDocument === type ? { ...d, orientation } : d));
  };

  const selectionnees = () => affichees.filter((fiche) => selection.has(id_de(fiche)));
  const titre_selection = () => `${config.nom} — Sélection (${selection.size})`;
  const ouvrir_liste = () => ouvrir_document(affichees, `État — ${config.nom}`, "liste");
  const apercu_fiche = (fiche: ValeursFiche) => ouvrir_document([fiche], config.objetCentral, "fiche");
  const imprimer_fiche = (fiche: ValeursFiche) =>
    void imprimer_direct({ titre: config.objetCentral, cibles: [fiche], typeDocument: "fiche", orientation: orientations.fiche });

  const resume_whatsapp_fiche = (fiche: ValeursFiche) => {
    envoyer_whatsapp(texte_resume_whatsapp(config, fiche, props.structure.nomOrganisme ?? "", devise));
    setMessage("WhatsApp ouvert avec le récapitulatif de la fiche.");
  };

  // ---- Alignment ----
  const colonnes = colonnes_bureau(config);
  const type_colonne = (cle: string) => config.champs.find((c) => c.cle === cle)?.type;
  const choisir_cible = useCallback((c: CibleAlignement) => {
    setCible(c);
    setPortee(c.estEntete ? "colonne" : "cellule");
    setModeAlignement(true);
  }, []);
  const basculer_alignement = () => {
    if (!modeAlignement && !cible && affichees.length > 0 && colonnes.length > 0) {
      setCible({
        ligneId: id_de(affichees[0]),
        colCle: colonnes[0].cle,
        estEntete: false,
        libelleCol: colonnes[0].libelle || colonnes[0].cle,
        indexLigne: 1,
      });
      setPortee("cellule");
    }
    setModeAlignement(!modeAlignement);
  };
  const alignementActuel: AlignementCellule = cible
    ? alignement_effectif(preferences, cible.ligneId, cible.colCle, type_colonne(cible.colCle))
    : { h: "left", v: "middle", pad: preferences.densiteGlobale };
  const appliquer_alignement = (changement: Partial<AlignementCellule>) => {
    let suivantes: PreferencesTableau;
    if (!cible) {
      if (!changement.pad) return;
      suivantes = changer_densite(preferences, changement.pad);
    } else if (portee === "colonne") {
      suivantes = aligner_colonne(preferences, cible.colCle, changement);
    } else {
      suivantes = aligner_cellule(preferences, cible.ligneId, cible.colCle, changement);
    }
    setPreferences(memoriser_preferences_tableau(config.id, suivantes));
  };

  // ---- Back handling ----
  const retourRef = useRef<(e: Event) => void>(() => undefined);
  retourRef.current = (e: Event) => {
    const fermer = (action: () => void) => {
      action();
      e.preventDefault();
    };
    if (menuLigne !== null) return fermer(() => setMenuLigne(null));
    if (dialogueQuitter) return fermer(() => setDialogueQuitter(false));
    if (tiroir) return fermer(() => setTiroir(false));
    if (suppression) return fermer(() => setSuppression(null));
    if (creation) return fermer(() => setCreation(null));
    if (demande) return fermer(() => setDemande(null));
    if (vue !== "liste") return fermer(() => retour_liste());
  };
  useEffect(() => {
    const ecouter = (e: Event) => retourRef.current(e);
    window.addEventListener("moltra-back-module", ecouter);
    return () => window.removeEventListener("moltra-back-module", ecouter);
  }, []);

  // ---- Rendering ----
  const outil = (action: () => void) => () => {
    setTiroir(false);
    action();
  };
  const nbReglages = nombre_reglages_alignement(preferences);
  const aucune = affichees.length === 0;
  const ficheMenu = menuLigne === null ? undefined : affichees.find((f) => id_de(f) === menuLigne);

  const enTete =
    vue === "liste" ? (
      <div className="moltra-mod-hdr">
        <div className="moltra-mod-hdr-info">
          <h2>{config.nom}</h2>
          <div>{ligne_compte(affichees, droits.peutEcrire)}</div>
        </div>
        <div className="moltra-mod-tools-wrap moltra-no-print">
          <button
            type="button"
            className="moltra-btn moltra-phone-only moltra-btn-compact"
            title="PDF / Imprimer la liste"
            disabled={aucune}
            onClick={ouvrir_liste}
          >
            PDF
          </button>
          <button
            type="button"
            className={`moltra-btn moltra-mod-tools-toggle${tiroir ? " primaire" : ""}`}
            aria-expanded={tiroir}
            onClick={() => setTiroir(!tiroir)}
          >
            {element_icone("parametres", 18)}
            {" Outils "}
            {tiroir ? "▴" : "▾"}
          </button>
          <div className={`moltra-mod-tools-drawer${tiroir ? " ouvert" : ""}`}>
            {droits.peutEcrire ? (
              <>
                <button type="button" className="moltra-btn" onClick={outil(() => champFichier.current?.click())}>
                  {element_icone("importer", 18)} Importer CSV
                </button>
                <input
                  ref={champFichier}
                  type="file"
                  accept=".csv,text/csv"
                  hidden
                  aria-hidden="true"
                  tabIndex={-1}
                  onChange={choisir_fichier}
                />
              </>
            ) : null}
            <button type="button" className="moltra-btn" disabled={aucune} onClick={outil(() => void exporter_csv_module())}>
              {element_icone("exporter", 18)} CSV
            </button>
            <SelecteurOrientationA4
              valeur={orientations.liste}
              typeDocument="liste"
              onChange={(o) => changer_orientation("liste", o)}
              compact
            />
            <button
              type="button"
              className={`moltra-btn${modeAlignement ? " primaire" : ""}`}
              aria-pressed={modeAlignement}
              title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
              onClick={outil(basculer_alignement)}
            >
              {`Alignement${nbReglages > 0 ? ` (${nbReglages})` : ""}`}
            </button>
            <button type="button" className="moltra-btn" disabled={aucune} onClick={outil(ouvrir_liste)}>
              {element_icone("imprimer", 18)} PDF / Imprimer la liste
            </button>
            <button
              type="button"
              className="moltra-btn"
              onClick={outil(() => ouvrir_document([], `Fiche de saisie vierge — ${config.nom}`, "vierge"))}
            >
              {element_icone("document", 18)} Fiche vierge papier
            </button>
          </div>
        </div>
      </div>
    ) : (
      <div className="moltra-ctx-bar moltra-mod-ctx-bar moltra-no-print">
        <button type="button" className="moltra-btn moltra-ctx-back" onClick={() => retour_liste()}>
          {element_icone("chevron-gauche", 18)} Retour
        </button>
        <span className="moltra-ctx-title">
          {vue === "fiche"
            ? `Fiche · ${config.objetCentral}`
            : `${idEdite === null ? "Nouveau" : "Modifier"} · ${config.objetCentral}`}
        </span>
        <button type="button" className="moltra-btn moltra-ctx-end" onClick={() => retour_liste()}>
          {element_icone("fermer", 18)} {vue === "formulaire" ? "Annuler" : "Fermer"}
        </button>
      </div>
    );

  const vueListe = (
    <>
      <div className="moltra-kpi-grid">
        {cartes.map((carte) => (
          <div key={carte.libelle} className="moltra-card">
            <div className="moltra-kpi-label">{carte.libelle}</div>
            <div className="moltra-kpi-value">{carte.valeur}</div>
          </div>
        ))}
      </div>
      <div className="moltra-list-bar">
        <input
          type="search"
          className="moltra-input"
          placeholder="Rechercher…"
          aria-label={`Rechercher dans ${config.nom}`}
          value={recherche}
          onChange={(e) => setRecherche(e.target.value)}
        />
        {champStatut && champStatut.options && champStatut.options.length > 0 ? (
          <select
            className="moltra-select"
            aria-label="Filtrer par statut"
            value={filtre}
            onChange={(e) => setFiltre(e.target.value)}
          >
            <option value={FILTRE_TOUS}>Tous</option>
            {champStatut.options.map((option) => (
              <option key={option} value={option}>
                {option}
              </option>
            ))}
          </select>
        ) : null}
        {droits.peutEcrire ? (
          <button
            type="button"
            className="moltra-btn-add"
            aria-label={`Ajouter ${config.objetCentral}`}
            title={`Ajouter ${config.objetCentral}`}
            onClick={ouvrir_nouveau}
          >
            +
          </button>
        ) : null}
      </div>
      {selection.size > 0 ? (
        <div className="moltra-list-bar">
          {droits.peutSupprimer ? (
            <button
              type="button"
              className="moltra-btn destructif"
              onClick={() => demander_suppression([...selection], `${selection.size} élément(s) sélectionné(s)`)}
            >
              {element_icone("corbeille", 18)} {`Supprimer (${selection.size})`}
            </button>
          ) : null}
          <button
            type="button"
            className="moltra-btn"
            onClick={() => ouvrir_document(selectionnees(), titre_selection(), "liste")}
          >
            {element_icone("apercu", 18)} {`PDF / Imprimer la sélection (${selection.size})`}
          </button>
          <button
            type="button"
            className="moltra-btn"
            onClick={() =>
              void imprimer_direct({
                titre: titre_selection(),
                cibles: selectionnees(),
                typeDocument: "liste",
                orientation: orientations.liste,
              })
            }
          >
            {element_icone("imprimer", 18)} Imprimer
          </button>
        </div>
      ) : null}
      {chargement && fiches.length === 0 ? (
        <div className="moltra-card">Chargement des données locales...</div>
      ) : fiches.length === 0 ? (
        <div className="moltra-card">
          <p>{`Aucun élément enregistré dans ${config.nom}.`}</p>
          {droits.peutEcrire ? (
            <button type="button" className="moltra-btn primaire" onClick={ouvrir_nouveau}>
              {element_icone("ajouter", 18)} Créer le premier élément
            </button>
          ) : null}
        </div>
      ) : aucune ? (
        <div className="moltra-card">
          <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
          <button
            type="button"
            className="moltra-btn"
            onClick={() => {
              setRecherche("");
              setFiltre(FILTRE_TOUS);
            }}
          >
            Effacer les filtres
          </button>
        </div>
      ) : (
        <>
          {modeAlignement ? (
            <BarreAlignement
              cible={cible}
              portee={portee}
              actuel={alignementActuel}
              onPortee={setPortee}
              onAppliquer={appliquer_alignement}
              onReinitialiser={() => setPreferences(reinitialiser_preferences_tableau(config.id))}
            />
          ) : null}
          {telephone && !modeAlignement ? (
            <TableauTelephone
              module={config}
              fiches={affichees}
              devise={devise}
              selection={selection}
              triColonne={triColonne}
              triSens={triSens}
              menuLigne={menuLigne}
              lignesInitiales={lignesDessinees.current}
              onLignesDessinees={noter_lignes}
              cleAffichage={cleAffichage}
              onBasculerTout={basculer_tout}
              onBasculer={basculer}
              onTrier={trier}
              onOuvrir={ouvrir_fiche}
              onMenu={(id) => setMenuLigne((m) => (m === id ? null : id))}
            />
          ) : (
            <TableauBureau
              module={config}
              fiches={affichees}
              devise={devise}
              preferences={preferences}
              selection={selection}
              triColonne={triColonne}
              triSens={triSens}
              modeAlignement={modeAlignement}
              cible={cible}
              peutEcrire={droits.peutEcrire}
              lignesInitiales={lignesDessinees.current}
              onLignesDessinees={noter_lignes}
              cleAffichage={cleAffichage}
              onBasculerTout={basculer_tout}
              onBasculer={basculer}
              onTrier={trier}
              onCible={choisir_cible}
              onOuvrir={ouvrir_fiche}
              onModifier={ouvrir_existant}
            />
          )}
        </>
      )}
    </>
  );

  return (
    <div className="moltra-espace-module" data-module-id={config.id} data-vue={vue}>
      {enTete}
      {message ? <LigneMessage onFermer={() => setMessage("")}>{message}</LigneMessage> : null}
      {vue === "liste" ? vueListe : null}
      {vue === "formulaire" ? (
        <FormulaireFiche
          module={config}
          devise={devise}
          valeurs={valeurs}
          erreurs={erreurs}
          estNouveau={idEdite === null}
          modeFormation={modeFormation}
          peutEcrire={droits.peutEcrire}
          listesReference={listesReference}
          onEntrainer={
            props.onEntrainerFormulaire ? () => propsRef.current.onEntrainerFormulaire?.(config.id) : undefined
          }
          onChange={changer_champ}
          onCreationRapide={creation_rapide}
          onSoumettre={() => void enregistrer_formulaire()}
          onAnnuler={() => retour_liste()}
        />
      ) : null}
      {vue === "fiche" && ficheOuverte ? (
        <FicheDetaillee
          module={config}
          fiche={ficheOuverte}
          devise={devise}
          peutEcrire={droits.peutEcrire}
          peutSupprimer={droits.peutSupprimer}
          orientation={orientations.fiche}
          onOrientation={(o) => changer_orientation("fiche", o)}
          onSupprimer={() => demander_suppression([id_de(ficheOuverte)], `cette fiche (${config.objetCentral})`)}
          onModifier={() => ouvrir_existant(ficheOuverte)}
          onWhatsapp={() => resume_whatsapp_fiche(ficheOuverte)}
          onImprimer={() => imprimer_fiche(ficheOuverte)}
          onApercu={() => apercu_fiche(ficheOuverte)}
        />
      ) : null}
      {ficheMenu ? (
        <FeuilleActionsLigne
          titre={cle_affichage_fiche(ficheMenu)}
          onFermer={() => setMenuLigne(null)}
          entrees={[
            { libelle: "Ouvrir la fiche détaillée", icone: "document", action: () => ouvrir_fiche(ficheMenu) },
            ...(droits.peutEcrire
              ? [{ libelle: "Modifier l'enregistrement", icone: "crayon", action: () => ouvrir_existant(ficheMenu) }]
              : []),
            { libelle: "Aperçu & PDF A4", icone: "apercu", action: () => apercu_fiche(ficheMenu) },
            { libelle: "Imprimer A4", icone: "imprimer", action: () => imprimer_fiche(ficheMenu) },
            ...(droits.peutSupprimer
              ? [
                  {
                    libelle: "Supprimer",
                    icone: "corbeille",
                    destructif: true,
                    action: () => demander_suppression([id_de(ficheMenu)], cle_affichage_fiche(ficheMenu)),
                  },
                ]
              : []),
          ]}
        />
      ) : null}
      {suppression ? (
        <DialogueSuppression
          libelle={suppression.libelle}
          onAnnuler={() => setSuppression(null)}
          onConfirmer={() => void confirmer_suppression()}
        />
      ) : null}
      {dialogueQuitter ? (
        <DialogueQuitterFormulaire
          onContinuer={() => setDialogueQuitter(false)}
          onAbandonner={() => retour_liste(false)}
          onEnregistrer={() => void enregistrer_formulaire()}
        />
      ) : null}
      {creation ? (
        <DialogueCreationRapide
          etat={creation}
          devise={devise}
          onChange={(cle, v) => setCreation((c) => (c ? { ...c, valeurs: { ...c.valeurs, [cle]: v } } : c))}
          onFermer={() => setCreation(null)}
          onCreer={() => void creer_rapidement()}
        />
      ) : null}
      {demande
        ? (() => {
            const doc = document_de(demande);
            return (
              <VisionneuseDocumentA4
                {...doc}
                typeDocument={demande.typeDocument}
                genererPdfBase64={() => generer_pdf_base64(doc)}
                nomFichierPdf={`${base_fichier(demande)}-${demande.orientation}.pdf`}
                onChangerOrientation={(o) => changer_orientation(demande.typeDocument, o)}
                onImprimer={() => imprimer_direct(demande)}
                onTelechargerPdf={() => exporter_pdf(demande, false)}
                onOuvrirExterne={() => void exporter_pdf(demande, true)}
                onPartager={demande.cibles.length === 1 ? () => resume_whatsapp_fiche(demande.cibles[0]) : undefined}
                onFermer={() => setDemande(null)}
                statutOperation={statutViewer}
              />
            );
          })()
        : null}
    </div>
  );
}
