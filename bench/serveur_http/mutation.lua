-- POST /api/wifi/mutate with a fresh operation id per request (no idempotent replays).
local jeton = os.getenv("JETON") or ""
local table_module = "enfants_inscrits_garderie_quartier"
local fils = 0

function setup(fil)
  fils = fils + 1
  fil:set("numero", fils)
end

function init(args)
  compteur = 0
end

function request()
  compteur = compteur + 1
  local corps = string.format(
    '{"type":"upsert","table":"%s","op_uuid":"banc-%d-%d","record":{"id":"e%d","nom":"Banc %d"}}',
    table_module, numero, compteur, compteur % 10000, compteur)
  return wrk.format("POST", "/api/wifi/mutate", {
    ["Content-Type"] = "application/json",
    ["Authorization"] = "Bearer " .. jeton,
  }, corps)
end
