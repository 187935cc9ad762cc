// First-run setup wizard: the owner's identifier and PIN, then, optionally,
// the organisation's name and signatory. Its texts survive a reload as a
// draft; the PIN never does.
import { useEffect, useState, type CSSProperties, type FormEvent, type ReactNode } from "react";
import { config_application } from "../data/config_application";
import { libelle_choix_pays, pays_supportes } from "../data/pays";
import type { Structure } from "../data/structure";
import { PIN_VALIDE, filtrer_pin, saisie_assistant_initiale, structure_depuis_assistant, type SaisieAssistant } from "./compte_proprietaire";
import { element_icone } from "./icone";
import { CLE_BROUILLON_ASSISTANT, ecrire_json_stockage, lire_json_stockage, retirer_stockage } from "./stockage_navigateur";

export interface ProprietesAssistant {
  onTerminer: (identifiant: string, pin: string, structure: Structure) => Promise<void>;
  onRejoindreEquipe?: () => void;
}

type Etape = 1 | 2;

interface Brouillon extends SaisieAssistant {
  etape: Etape;
}

const CLES_TEXTE: readonly (keyof SaisieAssistant)[] = [
  "identifiant",
  "nomOrganisme",
  "paysCode",
  "villeSignature",
  "signataireNom",
  "signataireFonction",
];

/** Each key of a readable draft with the right type is restored; the rest keeps its initial value. */
export function lire_brouillon_assistant(): Brouillon {
  const brouillon: Brouillon = { etape: 1, ...saisie_assistant_initiale };
  const lu = lire_json_stockage("local", CLE_BROUILLON_ASSISTANT);
  if (!lu || typeof lu !== "object" || Array.isArray(lu)) return brouillon;
  const objet = lu as Record<string, unknown>;
  if (typeof objet.etape === "number") brouillon.etape = objet.etape === 2 ? 2 : 1;
  for (const cle of CLES_TEXTE) {
    const valeur = objet[cle];
    if (typeof valeur === "string") brouillon[cle] = valeur;
  }
  return brouillon;
}

export const MESSAGE_IDENTIFIANT_OBLIGATOIRE = "L'identifiant Propriétaire est obligatoire.";
export const MESSAGE_PIN_SIX_CHIFFRES = "Le code PIN doit comporter exactement 6 chiffres.";

function Champ(props: { libelle: string; ratio?: number; children: ReactNode }) {
  const style = props.ratio ? ({ "--moltra-ratio": props.ratio } as CSSProperties) : undefined;
  return (
    <label className="moltra-field" style={style}>
      <span>{props.libelle}</span>
      {props.children}
    </label>
  );
}

export function assistant_premier_demarrage(props: ProprietesAssistant) {
  return <AssistantPremierDemarrage {...props} />;
}

export function AssistantPremierDemarrage({ onTerminer, onRejoindreEquipe }: ProprietesAssistant) {
  const [brouillon, setBrouillon] = useState<Brouillon>(lire_brouillon_assistant);
  const [pin, setPin] = useState("");
  const [message, setMessage] = useState("");
  const [occupe, setOccupe] = useState(false);

  useEffect(() => {
    // The PIN is deliberately not part of the draft.
    ecrire_json_stockage("local", CLE_BROUILLON_ASSISTANT, brouillon);
  }, [brouillon]);

  const changer = (cle: keyof SaisieAssistant, valeur: string) => setBrouillon((b) => ({ ...b, [cle]: valeur }));
  const aller = (etape: Etape) => setBrouillon((b) => ({ ...b, etape }));

  const soumettre = async (e: FormEvent) => {
    e.preventDefault();
    if (occupe) return;
    if (!brouillon.identifiant.trim()) {
      setMessage(MESSAGE_IDENTIFIANT_OBLIGATOIRE);
      return;
    }
    if (!PIN_VALIDE.test(pin)) {
      setMessage(MESSAGE_PIN_SIX_CHIFFRES);
      return;
    }
    setMessage("");
    setOccupe(true);
    try {
      await onTerminer(brouillon.identifiant.trim(), pin, structure_depuis_assistant(brouillon));
      retirer_stockage("local", CLE_BROUILLON_ASSISTANT);
    } catch (erreur) {
      const detail = (erreur instanceof Error ? erreur.message : String(erreur)).replace(/[.\s]+$/, "");
      setMessage(`Création du compte impossible (${detail}). Rien n'a été enregistré : vous pouvez réessayer.`);
    } finally {
      setOccupe(false);
    }
  };

  const boutonCreer = (
    <button type="submit" className="moltra-btn primaire" disabled={occupe}>
      Créer le compte et démarrer
    </button>
  );

  return (
    <div style={{ display: "flex", justifyContent: "center", padding: "24px 12px" }}>
      <form
        className="moltra-card"
        data-testid="assistant-premier-demarrage"
        onSubmit={soumettre}
        noValidate
        style={{ width: "100%", maxWidth: 560, display: "flex", flexDirection: "column", gap: 12 }}
      >
        <h1
          style={{ margin: 0, fontSize: 20, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}
          title={config_application.nom}
        >
          {config_application.nom}
        </h1>
        <p style={{ margin: 0, color: "var(--moltra-text-muted)" }}>Initialisation de l'appareil maître</p>

        {brouillon.etape === 1 ? (
          <div className="moltra-form-grid">
            <Champ libelle="Identifiant du Propriétaire *">
              <input
                className="moltra-input"
                type="text"
                autoComplete="username"
                value={brouillon.identifiant}
                onChange={(e) => changer("identifiant", e.target.value)}
              />
            </Champ>
            <Champ libelle="Code PIN personnel (6 chiffres) *">
              <input
                className="moltra-input"
                type="password"
                inputMode="numeric"
                autoComplete="new-password"
                maxLength={6}
                value={pin}
                onChange={(e) => setPin(filtrer_pin(e.target.value))}
              />
            </Champ>
            <Champ libelle="Pays et devise (CFA / RDC hors ligne) *">
              <select
                className="moltra-select"
                value={brouillon.paysCode}
                onChange={(e) => changer("paysCode", e.target.value)}
              >
                {pays_supportes.map((p) => (
                  <option key={p.code} value={p.code}>
                    {libelle_choix_pays(p)}
                  </option>
                ))}
              </select>
            </Champ>
          </div>
        ) : (
          <div className="moltra-form-grid">
            <Champ libelle="Nom de votre structure" ratio={65}>
              <input className="moltra-input" type="text" value={brouillon.nomOrganisme} onChange={(e) => changer("nomOrganisme", e.target.value)} />
            </Champ>
            <Champ libelle="Ville de signature" ratio={35}>
              <input className="moltra-input" type="text" value={brouillon.villeSignature} onChange={(e) => changer("villeSignature", e.target.value)} />
            </Champ>
            <Champ libelle="Nom complet du signataire" ratio={60}>
              <input className="moltra-input" type="text" value={brouillon.signataireNom} onChange={(e) => changer("signataireNom", e.target.value)} />
            </Champ>
            <Champ libelle="Fonction du signataire" ratio={40}>
              <input
                className="moltra-input"
                type="text"
                value={brouillon.signataireFonction}
                onChange={(e) => changer("signataireFonction", e.target.value)}
              />
            </Champ>
          </div>
        )}

        {message ? (
          <p role="alert" className="moltra-error" data-testid="message-assistant" style={{ margin: 0 }}>
            {message}
          </p>
        ) : null}

        <div className="moltra-form-actions" style={{ display: "flex", flexWrap: "wrap", gap: 8, justifyContent: "flex-end" }}>
          {brouillon.etape === 1 ? (
            <button type="button" className="moltra-btn" onClick={() => aller(2)}>
              Configurer ma structure
            </button>
          ) : (
            <button type="button" className="moltra-btn" onClick={() => aller(1)}>
              Précédent
            </button>
          )}
          {boutonCreer}
        </div>

        {onRejoindreEquipe ? (
          <>
            <hr style={{ width: "100%", border: 0, borderTop: "1px solid var(--moltra-border)", margin: "4px 0" }} />
            <button type="button" className="moltra-btn" style={{ width: "100%" }} onClick={onRejoindreEquipe}>
              {element_icone("equipe")}
              Rejoindre mon équipe (Wi-Fi local)
            </button>
          </>
        ) : null}
      </form>
    </div>
  );
}
