#pragma once
#include <array>
#include <string_view>

#include "game/data/LanguageId.h"

// Reviewed lists behind the validator's word and picture rules, where a rule needs a judgement a
// machine cannot make. Keep them short; each entry is a decision an author can read and argue with.
namespace content {

// Forms a player of the game's variety would not type: British English (we use US English), Latin
// American Spanish (Spain's), Austrian, Swiss or colloquial German, Quebec or colloquial French, and
// shortened or slang forms. `instead` is the headword to use, or a hint.
struct RegionalForm {
    LanguageId language;
    std::u16string_view word;
    std::string_view kind;
    std::string_view instead;
};
inline constexpr RegionalForm kRegionalForms[] = {
    {LanguageId::English, u"Colour", "British", "Color"},
    {LanguageId::English, u"Aeroplane", "British", "Airplane"},
    {LanguageId::English, u"Lorry", "British", "Truck"},
    {LanguageId::English, u"Tyre", "British", "Tire"},
    {LanguageId::English, u"Theatre", "British", "Theater"},
    {LanguageId::English, u"Centre", "British", "Center"},
    {LanguageId::English, u"Metre", "British", "Meter"},
    {LanguageId::English, u"Jewellery", "British", "Jewelry"},
    {LanguageId::English, u"Pyjamas", "British", "Pajamas"},
    {LanguageId::English, u"Grey", "British", "Gray"},
    {LanguageId::English, u"Mum", "British", "Mom"},
    {LanguageId::English, u"Nappy", "British", "Diaper"},
    {LanguageId::English, u"Crisps", "British", "Chips"},
    {LanguageId::English, u"Biscuit", "British", "Cookie"},
    {LanguageId::English, u"Petrol", "British", "Gasoline"},
    {LanguageId::English, u"Aubergine", "British", "Eggplant"},
    {LanguageId::English, u"Courgette", "British", "Zucchini"},
    {LanguageId::English, u"Sweets", "British", "Candy"},
    {LanguageId::English, u"Trainers", "British", "Sneakers"},
    {LanguageId::English, u"Postbox", "British", "Mailbox"},
    {LanguageId::English, u"Rubbish", "British", "Trash"},
    {LanguageId::English, u"Moustache", "British", "Mustache"},
    {LanguageId::English, u"Plough", "British", "Plow"},
    {LanguageId::English, u"Cheque", "British", "Check"},
    {LanguageId::English, u"Pram", "British", "Stroller"},
    {LanguageId::English, u"Catalogue", "British", "Catalog"},
    {LanguageId::English, u"Armour", "British", "Armor"},
    {LanguageId::English, u"Harbour", "British", "Harbor"},
    {LanguageId::English, u"Mould", "British", "Mold"},
    {LanguageId::English, u"Sceptre", "British", "Scepter"},
    {LanguageId::English, u"Sabre", "British", "Saber"},
    {LanguageId::English, u"Programme", "British", "Program"},
    {LanguageId::English, u"Maths", "British", "Math"},
    {LanguageId::English, u"Windscreen", "British", "Windshield"},
    {LanguageId::English, u"Motorway", "British", "Highway"},
    {LanguageId::English, u"Aluminium", "British", "Aluminum"},
    {LanguageId::English, u"Cosy", "British", "Cozy"},
    {LanguageId::English, u"Plait", "British", "Braid"},
    {LanguageId::Spanish, u"Carpa", "Latin American", "Tienda"},
    {LanguageId::Spanish, u"Audífonos", "Latin American", "Auriculares"},
    {LanguageId::Spanish, u"Computadora", "Latin American", "Ordenador"},
    {LanguageId::Spanish, u"Computador", "Latin American", "Ordenador"},
    {LanguageId::Spanish, u"Celular", "Latin American", "Móvil"},
    {LanguageId::Spanish, u"Carro", "Latin American", "Coche"},
    {LanguageId::Spanish, u"Jugo", "Latin American", "Zumo"},
    {LanguageId::Spanish, u"Durazno", "Latin American", "Melocotón"},
    {LanguageId::Spanish, u"Frutilla", "Latin American", "Fresa"},
    {LanguageId::Spanish, u"Banana", "Latin American", "Plátano"},
    {LanguageId::Spanish, u"Palta", "Latin American", "Aguacate"},
    {LanguageId::Spanish, u"Elote", "Latin American", "Mazorca"},
    {LanguageId::Spanish, u"Choclo", "Latin American", "Mazorca"},
    {LanguageId::Spanish, u"Maní", "Latin American", "Cacahuete"},
    {LanguageId::Spanish, u"Frijol", "Latin American", "Alubia"},
    {LanguageId::Spanish, u"Poroto", "Latin American", "Alubia"},
    {LanguageId::Spanish, u"Arveja", "Latin American", "Guisante"},
    {LanguageId::Spanish, u"Jitomate", "Latin American", "Tomate"},
    {LanguageId::Spanish, u"Lentes", "Latin American", "Gafas"},
    {LanguageId::Spanish, u"Anteojos", "Latin American", "Gafas"},
    {LanguageId::Spanish, u"Boleto", "Latin American", "Billete"},
    {LanguageId::Spanish, u"Refrigerador", "Latin American", "Nevera"},
    {LanguageId::Spanish, u"Heladera", "Latin American", "Nevera"},
    {LanguageId::Spanish, u"Estampilla", "Latin American", "Sello"},
    {LanguageId::Spanish, u"Pollera", "Latin American", "Falda"},
    {LanguageId::Spanish, u"Remera", "Latin American", "Camiseta"},
    {LanguageId::Spanish, u"Chancho", "Latin American", "Cerdo"},
    {LanguageId::Spanish, u"Guagua", "Caribbean", "Autobús"},
    {LanguageId::Spanish, u"Colectivo", "Latin American", "Autobús"},
    {LanguageId::Spanish, u"Clima", "Latin American, for the weather", "Tiempo (Clima is the climate)"},
    {LanguageId::German, u"Kuli", "shortened", "another picture or word: Kugelschreiber is too long"},
    {LanguageId::German, u"Radierer", "colloquial", "Radiergummi is too long: another picture or word"},
    {LanguageId::German, u"Nix", "colloquial", "Nichts"},
    {LanguageId::German, u"Eierkuchen", "regional", "Pfannkuchen"},
    {LanguageId::German, u"Semmel", "regional", "Brötchen"},
    {LanguageId::German, u"Erdapfel", "Austrian", "Kartoffel"},
    {LanguageId::German, u"Paradeiser", "Austrian", "Tomate"},
    {LanguageId::German, u"Marille", "Austrian", "Aprikose"},
    {LanguageId::German, u"Topfen", "Austrian", "Quark"},
    {LanguageId::German, u"Velo", "Swiss", "Fahrrad"},
    {LanguageId::German, u"Natel", "Swiss", "Handy"},
    {LanguageId::German, u"Klo", "colloquial", "Toilette"},
    {LanguageId::German, u"Pulli", "shortened", "Pullover"},
    {LanguageId::German, u"Uni", "shortened", "another picture or word"},
    {LanguageId::German, u"Lok", "shortened", "Lokomotive"},
    {LanguageId::German, u"Kippe", "colloquial", "Zigarette"},
    {LanguageId::German, u"Brezn", "regional", "Brezel"},
    {LanguageId::French, u"Chrono", "shortened", "Chronomètre is too long: another picture or word"},
    {LanguageId::French, u"Calepin", "dated or Quebec", "Carnet"},
    {LanguageId::French, u"Resto", "shortened", "Restaurant"},
    {LanguageId::French, u"Ciné", "shortened", "Cinéma"},
    {LanguageId::French, u"Télé", "shortened", "Télévision"},
    {LanguageId::French, u"Ado", "shortened", "another picture or word"},
    {LanguageId::French, u"Prof", "shortened", "Professeur"},
    {LanguageId::French, u"Bagnole", "slang", "Voiture"},
    {LanguageId::French, u"Flic", "slang", "Policier"},
    {LanguageId::French, u"Toubib", "slang", "Médecin"},
    {LanguageId::French, u"Bouquin", "colloquial", "Livre"},
    {LanguageId::French, u"Bisou", "colloquial", "Baiser"},
    {LanguageId::French, u"Tram", "shortened", "Tramway"},
    {LanguageId::French, u"Clope", "slang", "Cigarette"},
    {LanguageId::French, u"Cellulaire", "Quebec", "Portable"},
    {LanguageId::Russian, u"Комп", "colloquial", "Компьютер"},
    {LanguageId::Russian, u"Ноут", "colloquial", "Ноутбук"},
    {LanguageId::Russian, u"Велик", "colloquial", "Велосипед"},
    {LanguageId::Russian, u"Мобильник", "colloquial", "Телефон"},
    {LanguageId::Russian, u"Телек", "colloquial", "Телевизор"},
    {LanguageId::Russian, u"Холодос", "slang", "Холодильник is too long: another picture or word"},
    {LanguageId::Russian, u"Мент", "slang", "Полицейский is too long: another picture or word"},
    {LanguageId::Russian, u"Фотик", "colloquial", "Фотоаппарат is too long: another picture or word"},
    {LanguageId::Russian, u"Универ", "colloquial", "another picture or word"},
    {LanguageId::Russian, u"Маршрутка", "colloquial", "Микроавтобус is too long: another picture or word"},
    {LanguageId::Russian, u"Шопинг", "colloquial", "Покупки"},
};

// Words of one language whose Snowball stems meet although they are different words to a reader.
struct StemException {
    LanguageId language;
    std::u16string_view first;
    std::u16string_view second;
};
// Words of one family (a sport and its player, a man and a woman, one and many) are the same puzzle
// twice and are never listed here; only words whose meanings are unrelated are.
inline constexpr StemException kStemExceptions[] = {
    {LanguageId::English, u"Curls", u"Curling"},
    {LanguageId::English, u"Bowl", u"Bowling"},
    {LanguageId::German, u"Ring", u"Ringen"},
    {LanguageId::German, u"Weinen", u"Wein"},
    {LanguageId::German, u"Western", u"Weste"},
    {LanguageId::German, u"Schweißer", u"Schweiß"},
    {LanguageId::French, u"Aile", u"Ail"},
    {LanguageId::French, u"Loupe", u"Loup"},
    {LanguageId::French, u"Soupir", u"Soupe"},
    {LanguageId::French, u"Corée", u"Cor"},
    {LanguageId::French, u"Colombie", u"Colombe"},
    {LanguageId::French, u"Marche", u"Marché"},
    {LanguageId::French, u"Rosée", u"Rose"},
    {LanguageId::French, u"Mère", u"Mer"},
    {LanguageId::Spanish, u"Bólido", u"Bolos"},
    {LanguageId::Spanish, u"Plato", u"Plata"},
    {LanguageId::Spanish, u"Pata", u"Pato"},
    {LanguageId::Spanish, u"Helada", u"Helado"},
    {LanguageId::Spanish, u"Ramo", u"Rama"},
    {LanguageId::Spanish, u"Pico", u"Picas"},
    {LanguageId::Spanish, u"Libro", u"Libra"},
    {LanguageId::Spanish, u"Bota", u"Bote"},
    {LanguageId::Spanish, u"Llamada", u"Llama"},
    {LanguageId::Spanish, u"Cuadro", u"Cuadrado"},
    {LanguageId::Spanish, u"Cámara", u"Cama"},
    {LanguageId::Spanish, u"Regate", u"Regata"},
    {LanguageId::Spanish, u"Mano", u"Manada"},
    {LanguageId::Spanish, u"Cuba", u"Cubo"},
    {LanguageId::Spanish, u"Barbados", u"Barbería"},
    {LanguageId::Spanish, u"Polo", u"Polen"},
    {LanguageId::Spanish, u"Operador", u"Ópera"},
    {LanguageId::Spanish, u"Salida", u"Sal"},
    {LanguageId::Russian, u"Банк", u"Банка"},
    {LanguageId::Russian, u"Пара", u"Паром"},
    {LanguageId::Russian, u"Семья", u"Семь"},
    {LanguageId::Russian, u"Стоп", u"Стопа"},
    {LanguageId::Russian, u"Перу", u"Перо"},
};

// Noto emoji that show the same thing under names the validator's own rules do not join: the rules
// join skin tones, "man-", "woman-" and "person-" variants, and "X-face" with "X".
struct SameThing {
    std::string_view name;
    std::string_view thing;
};
inline constexpr SameThing kSameThings[] = {
    {"globe-showing-americas", "globe"},
    {"globe-showing-asia-australia", "globe"},
    {"globe-showing-europe-africa", "globe"},
    {"globe-with-meridians", "globe"},
    {"1st-place-medal", "medal"},
    {"2nd-place-medal", "medal"},
    {"3rd-place-medal", "medal"},
    {"sports-medal", "medal"},
    {"military-medal", "medal"},
    {"biking", "cyclist"},
    {"mountain-biking", "cyclist"},
    {"sun-with-face", "sun"},
};

// Emoji whose man and woman are different words (father and mother, wizard and witch): they keep
// their own names instead of being joined.
inline constexpr std::string_view kGenderedThings[] = {
    "man-feeding-baby", "woman-feeding-baby", "man-mage", "woman-mage",
};

// English answers that name another emoji but are the right word for the picture shown.
struct EmojiNameException {
    std::string_view picture;
    std::u16string_view word;
};
inline constexpr std::array<EmojiNameException, 2> kEmojiNameExceptions{{
    // The music genre beside a guitar, not the stone.
    {"noto:guitar+noto:sign-of-the-horns", u"Rock"},
    // Noto draws its family emoji as grey pictograms; the parents and child in colour are the same family.
    {"noto:man+noto:woman+noto:child", u"Family"},
}};

} // namespace content
