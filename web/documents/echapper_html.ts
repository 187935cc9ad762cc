// Every text placed in a generated HTML page goes through here, so that record
// values typed by collaborators or imported from files stay plain text.
// Attributes are always written between double quotes, which this covers.

export function echapper_html(texte: unknown): string {
  if (texte === undefined || texte === null) return "";
  return String(texte)
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;");
}

// Only inline raster or vector images are accepted as image sources: an
// external address would leak the document, a script address would run code.
const IMAGE_DATA_URL = /^data:image\/[a-z0-9.+-]+(;[a-z0-9=.+-]+)*(;base64)?,[a-z0-9+/=%._~-]*$/i;

export function url_image_sure(url: unknown): string | null {
  if (typeof url !== "string") return null;
  const propre = url.trim();
  return IMAGE_DATA_URL.test(propre) ? propre : null;
}

// The PDF library reads PNG and JPEG only; any other image would make the
// whole document fail, so it is left out of the PDF.
export function url_image_pdf(url: unknown): string | null {
  const sure = url_image_sure(url);
  return sure && /^data:image\/(png|jpe?g)[;,]/i.test(sure) ? sure : null;
}
