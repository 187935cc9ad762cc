// Number texts: reading typed or stored numbers and writing them the French way.
// Intl is avoided on purpose: its grouping spaces differ between engines.

export const ESPACE_INSECABLE = "\u00a0";
export const ESPACE_FINE_INSECABLE = "\u202f";

const ESPACES = /[\s\u00a0\u202f]/g;
// Written so that a long run of digits is read in one pass (no backtracking).
const NOMBRE_DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)(e[+-]?\d+)?$/i;

/**
 * The number a value stands for: numbers as they are, texts with their spaces
 * removed and the first comma read as a decimal point; null when it is no finite number.
 */
export function nombre_lu(valeur: unknown): number | null {
  if (typeof valeur === "number") return Number.isFinite(valeur) ? valeur : null;
  if (typeof valeur !== "string") return null;
  const texte = valeur.replace(ESPACES, "").replace(",", ".");
  if (!NOMBRE_DECIMAL.test(texte)) return null;
  const nombre = Number(texte);
  return Number.isFinite(nombre) ? nombre : null;
}

/** Digits grouped by three from the right. */
export function grouper_milliers(chiffres: string, separateur: string): string {
  return chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
}

/** Decimal digits of a non-negative whole number, without exponent notation. */
export function chiffres_entier(entier: number): string {
  return entier < 1e21 ? entier.toFixed(0) : BigInt(entier).toString();
}

/**
 * French number text: decimal comma, thousands grouped by a narrow no-break space,
 * at most `decimales` decimals, rounded half away from zero, trailing zeros dropped.
 */
export function format_nombre_francais(nombre: number, decimales: number): string {
  const absolu = Math.abs(nombre);
  let texte = absolu < 1e21 ? absolu.toFixed(decimales) : chiffres_entier(absolu);
  let [entiere, fraction = ""] = texte.split(".");
  fraction = fraction.replace(/0+$/, "");
  texte = grouper_milliers(entiere, ESPACE_FINE_INSECABLE) + (fraction ? `,${fraction}` : "");
  const zero = /^0(,0*)?$/.test(texte);
  return nombre < 0 && !zero ? `-${texte}` : texte;
}

/** Text shown in a number input. */
export function formater_nombre_affichage(valeur: unknown, type: string, enEdition: boolean): string {
  if (valeur === undefined || valeur === null || valeur === "") return "";
  const brut = String(valeur);
  if (enEdition) return brut;
  const nombre = nombre_lu(valeur);
  if (nombre === null) return brut;
  if (type === "decimal") return format_nombre_francais(nombre, 4);
  const entiere = grouper_milliers(chiffres_entier(Math.trunc(Math.abs(nombre))), ESPACE_FINE_INSECABLE);
  return nombre < 0 && entiere !== "0" ? `-${entiere}` : entiere;
}

/** The number typed in an input, or an empty text when there is none. */
export function lire_nombre_saisi(texte: unknown, decimalAutorise: boolean): number | "" {
  if (texte === undefined || texte === null) return "";
  const garde = decimalAutorise ? /[^0-9.-]/g : /[^0-9-]/g;
  const propre = String(texte).replace(ESPACES, "").replace(",", ".").replace(garde, "");
  if (propre === "" || propre === "-" || propre === "." || propre === "-.") return "";
  const nombre = Number(propre);
  return Number.isFinite(nombre) ? nombre : "";
}
