// Cells and lines of the system's CSV files (separator ";").

export const SEPARATEUR_CSV = ";";

const A_GUILLEMETER = /[;"\r\n]/;
// A leading =, +, - or @ makes spreadsheets run the cell as a formula.
const DEBUT_FORMULE = /^[=+\-@]/;
// Signed numbers (amounts, telephone numbers) cannot call anything and stay as they are.
const NOMBRE_SIMPLE = /^[+-]?\d[\d \u00a0\u202f]*([.,]\d+)?$/;

// A text whose apostrophes are followed by a formula start: the guard adds one
// apostrophe to it on writing and takes one off on reading, so that a value
// typed with its own leading apostrophe ("'=x") comes back unchanged.
function a_proteger(texte: string): boolean {
  const sansApostrophes = texte.replace(/^'+/, "");
  return DEBUT_FORMULE.test(sansApostrophes) && !NOMBRE_SIMPLE.test(sansApostrophes);
}

export function cellule_csv(valeur: unknown): string {
  let texte = valeur === undefined || valeur === null ? "" : String(valeur);
  if (a_proteger(texte)) texte = `'${texte}`;
  return A_GUILLEMETER.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** Reading side of the formula guard: a cell read back gets its value without the added apostrophe. */
export function valeur_cellule_csv(cellule: string): string {
  const texte = cellule ?? "";
  return texte.startsWith("'") && a_proteger(texte) ? texte.slice(1) : texte;
}

export function decouper_ligne_csv(ligne: string, separateur: string = SEPARATEUR_CSV): string[] {
  const cellules: string[] = [];
  let courante = "";
  let entreGuillemets = false;
  const texte = ligne ?? "";
  for (let i = 0; i < texte.length; i += 1) {
    const caractere = texte[i];
    if (entreGuillemets) {
      if (caractere === '"') {
        if (texte[i + 1] === '"') {
          courante += '"';
          i += 1;
        } else {
          entreGuillemets = false;
        }
      } else {
        courante += caractere;
      }
    } else if (caractere === '"') {
      entreGuillemets = true;
    } else if (caractere === separateur) {
      cellules.push(courante.trim());
      courante = "";
    } else {
      courante += caractere;
    }
  }
  cellules.push(courante.trim());
  return cellules;
}
