// One input of the record form (every type but dates), with its label, help
// mark, hint and error.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import type { PresentationChamp } from "../data/champs/presentation_champ";
import { texte_valeur_champ } from "../data/champs/valeurs_champs";
import type { Champ } from "../data/modules/types";
import { formater_nombre_affichage, lire_nombre_saisi } from "../data/nombres";

export interface PlacementAffiche {
  profil: string;
  pourcentage: number;
  ligneIndex: number;
}

const EST_NOMBRE = new Set(["entier", "decimal", "montant"]);

function est_telephone(cle: string): boolean {
  return /tel|whatsapp/i.test(cle);
}

/** Number input: plain while focused (the text as typed), grouped otherwise. */
function SaisieNombre(props: {
  id: string;
  champ: Champ;
  valeur: unknown;
  classe: string;
  placeholder?: string;
  decrit?: string;
  onChange: (valeur: unknown) => void;
}) {
  const [saisie, setSaisie] = useState<string | null>(null);
  const champRef = useRef<HTMLInputElement>(null);
  // Tab selects the whole value; swapping in the plain text on focus would drop
  // that selection and the digits typed next would be appended to the old amount.
  const reselectionner = useRef(false);
  useLayoutEffect(() => {
    if (!reselectionner.current) return;
    reselectionner.current = false;
    champRef.current?.select();
  });
  const decimal = props.champ.type === "decimal";
  const affiche = saisie ?? formater_nombre_affichage(props.valeur, props.champ.type, false);
  return (
    <input
      ref={champRef}
      id={props.id}
      type="text"
      className={props.classe}
      inputMode={decimal ? "decimal" : "numeric"}
      placeholder={props.placeholder}
      aria-describedby={props.decrit}
      value={affiche}
      onFocus={(e) => {
        const champ = e.currentTarget;
        reselectionner.current =
          champ.value.length > 0 && champ.selectionStart === 0 && champ.selectionEnd === champ.value.length;
        setSaisie(formater_nombre_affichage(props.valeur, props.champ.type, true));
      }}
      onBlur={() => setSaisie(null)}
      onChange={(e) => {
        setSaisie(e.target.value);
        props.onChange(lire_nombre_saisi(e.target.value, decimal));
      }}
    />
  );
}

export interface ProprietesSaisieChamp {
  id: string;
  champ: Champ;
  valeur: unknown;
  devise: string;
  placeholder?: string;
  decrit?: string;
  /** Telephone keyboard and suggestions: the main form only. */
  complet: boolean;
  /** Lists: "Sélectionner..." first (main form) or the options only (quick creation). */
  avecVide: boolean;
  listeSuggestions?: string;
  onChange: (valeur: unknown) => void;
}

export function SaisieChamp(p: ProprietesSaisieChamp) {
  const { champ } = p;
  const auto = champ.auto ? " moltra-input-auto" : "";
  if (champ.type === "select" || champ.type === "statut") {
    return (
      <select
        id={p.id}
        className="moltra-select"
        aria-describedby={p.decrit}
        value={p.valeur === undefined || p.valeur === null ? "" : String(p.valeur)}
        onChange={(e) => p.onChange(e.target.value)}
      >
        {p.avecVide ? <option value="">Sélectionner...</option> : null}
        {(champ.options ?? []).map((option) => (
          <option key={option} value={option}>
            {option}
          </option>
        ))}
      </select>
    );
  }
  if (champ.type === "textarea") {
    return (
      <textarea
        id={p.id}
        className="moltra-textarea"
        placeholder={p.placeholder}
        aria-describedby={p.decrit}
        value={p.valeur === undefined || p.valeur === null ? "" : String(p.valeur)}
        onChange={(e) => p.onChange(e.target.value)}
      />
    );
  }
  if (champ.type === "calcule") {
    return (
      <input
        id={p.id}
        type="text"
        readOnly
        className="moltra-input moltra-input-calcule"
        aria-describedby={p.decrit}
        value={texte_valeur_champ(champ, p.valeur, p.devise)}
      />
    );
  }
  if (EST_NOMBRE.has(champ.type)) {
    return (
      <SaisieNombre
        id={p.id}
        champ={champ}
        valeur={p.valeur}
        classe={`moltra-input${auto}`}
        placeholder={p.placeholder}
        decrit={p.decrit}
        onChange={p.onChange}
      />
    );
  }
  const telephone = p.complet && est_telephone(champ.cle);
  return (
    <input
      id={p.id}
      type={telephone ? "tel" : "text"}
      inputMode={telephone ? "tel" : undefined}
      className={`moltra-input${auto}`}
      placeholder={p.placeholder}
      aria-describedby={p.decrit}
      list={p.listeSuggestions}
      value={p.valeur === undefined || p.valeur === null ? "" : String(p.valeur)}
      onChange={(e) => p.onChange(e.target.value)}
    />
  );
}

/** The wrapper every non-date field stands in, placed by the form layout. */
export function EnveloppeChamp(props: {
  champ: Champ;
  presentation: PresentationChamp;
  placement: PlacementAffiche;
  mobCol: string;
  idSaisie: string;
  erreur?: string;
  aideVisible: boolean;
  children: ReactNode;
}) {
  const { champ, presentation, placement } = props;
  return (
    <div
      className={`moltra-field${champ.court ? " court" : ""}`}
      data-ratio-pct={placement.pourcentage}
      data-profil-largeur={placement.profil}
      data-ligne-form={placement.ligneIndex}
      data-mob-col={props.mobCol}
      style={{ "--moltra-ratio": placement.pourcentage } as CSSProperties}
    >
      <label htmlFor={props.idSaisie} title={presentation.tooltip}>
        {presentation.label}
        {champ.obligatoire ? " *" : ""}{" "}
        {props.aideVisible ? (
          <span className="moltra-help-dot" title={presentation.hint}>
            ?
          </span>
        ) : null}
      </label>
      {props.children}
      {props.aideVisible ? (
        <div className="moltra-field-hint" id={`hint-${champ.cle}`}>
          {presentation.hint}
        </div>
      ) : null}
      {props.erreur ? <div className="moltra-error">{props.erreur}</div> : null}
    </div>
  );
}
