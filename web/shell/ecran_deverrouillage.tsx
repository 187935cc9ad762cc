// The unlock screen: a six-digit PIN checked against the stored hash.
import { useCallback, useEffect, useRef, useState, type FormEvent } from "react";
import { ajuster_taille_texte } from "../data/champs/ajuster_taille_texte";
import { config_application } from "../data/config_application";
import type { Compte } from "../team/compte";
import { filtrer_pin } from "./compte_proprietaire";
import {
  MESSAGE_PIN_INCORRECT,
  comptes_proposes,
  controler_avant_hachage,
  identifiant_initial,
  ligne_statut_pin,
  pin_correct,
} from "./deverrouillage";
import { element_icone } from "./icone";
import { appliquer_theme, lire_theme } from "./theme";

export interface ProprietesDeverrouillage {
  comptes: Compte[];
  raisonVerrouillage: string;
  onConnecte: (compte: Compte) => void;
  onRejoindreEquipe?: () => void;
}

const TOUCHES = ["1", "2", "3", "4", "5", "6", "7", "8", "9"];
const ROUGE = "var(--moltra-status-red)";

export function ecran_deverrouillage(props: ProprietesDeverrouillage) {
  return <EcranDeverrouillage {...props} />;
}

export function EcranDeverrouillage({ comptes, raisonVerrouillage, onConnecte, onRejoindreEquipe }: ProprietesDeverrouillage) {
  const proposes = comptes_proposes(comptes);
  const [identifiant, setIdentifiant] = useState(() => identifiant_initial(comptes));
  const [pin, setPin] = useState("");
  const [erreur, setErreur] = useState("");
  const [pinFaux, setPinFaux] = useState(false);
  const [occupe, setOccupe] = useState(false);
  const occupeRef = useRef(false);
  const titreRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    appliquer_theme(lire_theme());
    const ajuster = () => ajuster_taille_texte(titreRef.current, { minPx: 13.5, maxPx: 20 });
    ajuster();
    window.addEventListener("resize", ajuster);
    return () => window.removeEventListener("resize", ajuster);
  }, []);

  const effacer_erreur = () => {
    setErreur("");
    setPinFaux(false);
  };

  const taper_chiffre = (chiffre: string) => {
    if (occupeRef.current) return;
    effacer_erreur();
    setPin((p) => (p.length < 6 ? p + chiffre : p));
  };

  const effacer_chiffre = () => {
    if (occupeRef.current) return;
    effacer_erreur();
    setPin((p) => p.slice(0, -1));
  };

  const verifier = useCallback(async () => {
    if (occupeRef.current) return;
    const controle = controler_avant_hachage(comptes, identifiant, pin);
    if ("message" in controle) {
      setPinFaux(false);
      setErreur(controle.message);
      return;
    }
    occupeRef.current = true;
    setOccupe(true);
    let correct = false;
    try {
      correct = await pin_correct(controle.compte, pin);
    } catch {
      correct = false;
    }
    occupeRef.current = false;
    setOccupe(false);
    if (!correct) {
      setPinFaux(true);
      setErreur(MESSAGE_PIN_INCORRECT);
      setPin("");
      return;
    }
    setPinFaux(false);
    setErreur("");
    onConnecte(controle.compte);
  }, [comptes, identifiant, pin, onConnecte]);

  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    void verifier();
  };

  return (
    <div style={{ display: "flex", justifyContent: "center", padding: "24px 12px" }}>
      <form
        className="moltra-card"
        data-testid="ecran-connexion"
        onSubmit={soumettre}
        style={{ width: "100%", maxWidth: 420, display: "flex", flexDirection: "column", gap: 12 }}
      >
        <div style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 6, textAlign: "center" }}>
          <img src="./favicon.svg" width={58} height={58} alt={`Logo ${config_application.nom}`} />
          <div
            ref={titreRef}
            style={{ fontSize: 19, fontWeight: 700, whiteSpace: "nowrap", overflow: "hidden", width: "100%" }}
          >
            {config_application.nom}
          </div>
          <div style={{ color: "var(--moltra-text-muted)", fontSize: 14 }}>
            {raisonVerrouillage || "Session verrouillée — Déverrouillage local par PIN"}
          </div>
        </div>

        <label className="moltra-field">
          <span>Compte *</span>
          {proposes.length > 1 ? (
            <select
              className="moltra-select"
              value={identifiant}
              onChange={(e) => {
                setIdentifiant(e.target.value);
                effacer_erreur();
              }}
            >
              {proposes.map((c) => (
                <option key={c.id} value={c.identifiant}>{`${c.nom_complet} (${c.identifiant})`}</option>
              ))}
            </select>
          ) : (
            <input
              className="moltra-input"
              type="text"
              autoComplete="username"
              value={identifiant}
              onChange={(e) => {
                setIdentifiant(e.target.value);
                effacer_erreur();
              }}
            />
          )}
        </label>

        <label className="moltra-field">
          <span>Code PIN (6 chiffres) *</span>
          <input
            className="moltra-input"
            type="password"
            inputMode="numeric"
            autoComplete="current-password"
            maxLength={6}
            placeholder="••••••"
            value={pin}
            style={pinFaux ? { borderColor: ROUGE } : undefined}
            onChange={(e) => {
              setPin(filtrer_pin(e.target.value));
              effacer_erreur();
            }}
          />
        </label>

        <div style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 6 }}>
          <div className="moltra-pin-dots" aria-hidden="true">
            {Array.from({ length: 6 }, (_v, i) => (
              <span
                key={i}
                className={`moltra-pin-dot${i < pin.length ? " filled" : ""}`}
                style={pinFaux ? { borderColor: ROUGE, ...(i < pin.length ? { background: ROUGE } : {}) } : undefined}
              />
            ))}
          </div>
          <div data-testid="statut-pin" aria-live="polite" style={{ fontSize: 13, color: pinFaux ? ROUGE : "var(--moltra-text-muted)" }}>
            {ligne_statut_pin(occupe, pinFaux, pin.length)}
          </div>
        </div>

        <div
          role="group"
          aria-label="Clavier numérique PIN"
          style={{ display: "grid", gridTemplateColumns: "repeat(3, 1fr)", gap: 8 }}
        >
          {TOUCHES.map((t) => (
            <button key={t} type="button" className="moltra-btn" onClick={() => taper_chiffre(t)}>
              {t}
            </button>
          ))}
          <button type="button" className="moltra-btn" aria-label="Effacer le dernier chiffre" onClick={effacer_chiffre}>
            Effacer
          </button>
          <button type="button" className="moltra-btn" onClick={() => taper_chiffre("0")}>
            0
          </button>
          <button
            type="button"
            className="moltra-btn primaire"
            disabled={occupe || pin.length < 6}
            onClick={() => void verifier()}
          >
            OK
          </button>
        </div>

        {erreur ? (
          <p role="alert" className="moltra-error" style={{ margin: 0 }}>
            {erreur}
          </p>
        ) : null}

        <button type="submit" className="moltra-btn primaire" disabled={occupe} style={{ width: "100%" }}>
          {element_icone("cadenas")}
          {occupe ? "Vérification..." : "Déverrouiller l'application"}
        </button>

        {onRejoindreEquipe ? (
          <button type="button" className="moltra-btn" style={{ width: "100%" }} onClick={onRejoindreEquipe}>
            {element_icone("equipe")}
            Rejoindre mon équipe
          </button>
        ) : null}
      </form>
    </div>
  );
}
