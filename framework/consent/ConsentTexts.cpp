/*
 * Holds the translated consent texts and age questions and joins them into finished strings. A
 * language name, or the Hindi locale code, selects a row; bubbleText, policyText and withdrawText
 * then put the company name between the pieces of that row. The policy text still carries colour
 * tags, which displayText removes for elements that do not draw them. An unknown language is
 * answered with null or an empty optional, so that the caller can keep the text it already has.
 * The tables are constant and the functions keep no state between calls, so they can be called in
 * any order.
 */
#include "framework/consent/ConsentTexts.h"

// The tables, one row per language. The short captions are the consent dialog's and the
// settings panel's buttons and titles; the long texts are full translations of the English
// roles (the statement, the policy note with its yellow link words, the withdrawal question).

#include <string_view>

namespace cc::consent {

namespace {
// Wraps link words in a yellow colour tag by joining adjacent string literals at compile time, so
// the argument must itself be a literal, not a variable. The tag forms are tied to displayText,
// which recognises exactly "<color=" and "</color>"; a different kind of tag here would show up as
// plain characters in elements without rich text. The macro is undefined after the Hindi row, so
// rows that use it have to stand above that point.
#define LINK(words) "<color=#ffff00ff>" words "</color>"

// Each row gives the language name, seven captions, then the pieces of the three long texts: two
// for the statement, three for the policy note, two for the withdrawal question. The company name
// goes between the pieces, so a piece carries its own spaces and suffixes: English has "'s
// disclosure" right after the name, Danish "s " before the link. A piece may be "" where the name
// opens or closes the sentence, as in the Turkish statement or the Thai policy note. Only the
// second withdrawal piece may be nullptr, because withdrawText is the one function that tests for
// it.
const ConsentTexts kTexts[] = {
    {"English", "I ACCEPT", "ACCEPTED", "OK", "WITHDRAW CONSENT?", "YES", "NO", "Privacy policy",
     {"I consent to ", "'s disclosure of my device's advertising ID to advertising network companies (see below) for "
                       "serving targeted advertisements in this app based on my personal preferences."},
     {"By ticking the box I know that I can withdraw my consent at any time in the settings of this app. More "
      "information on the processing of my personal data by ",
      " and on the advertising network companies is in ", "'s " LINK("privacy policy") "."},
     {"You consented to ", "'s disclosure of your device's advertising ID to advertising network companies for serving "
                           "targeted advertisements in this app based on your personal preferences. Withdrawing your "
                           "consent automatically ends your licence to use this app. Are you sure you want to "
                           "withdraw your consent?"}},
    {"German", "ICH STIMME ZU", "ANGENOMMEN", "OK", "Zustimmung zurücknehmen?", "JA", "NEIN", "Datenschutzrichtlinien",
     {"Ich willige ein, dass ", " die Werbe-ID meines Geräts an Werbenetzwerk-Unternehmen (siehe unten) weitergibt, "
                                "damit mir in dieser App auf meine persönlichen Vorlieben zugeschnittene Werbung "
                                "gezeigt wird."},
     {"Mit dem Häkchen weiß ich, dass ich meine Einwilligung jederzeit in den Einstellungen der App widerrufen kann. "
      "Mehr über die Verarbeitung meiner persönlichen Daten durch ",
      " und über die Werbenetzwerk-Unternehmen steht in den " LINK("Datenschutzrichtlinien") " von ", "."},
     {"Du hast eingewilligt, dass ", " die Werbe-ID deines Geräts an Werbenetzwerk-Unternehmen weitergibt, damit dir "
                                     "in dieser App auf deine Vorlieben zugeschnittene Werbung gezeigt wird. Mit dem "
                                     "Widerruf endet deine Lizenz zur Nutzung dieser App automatisch. Bist du sicher, "
                                     "dass du deine Einwilligung widerrufen möchtest?"}},
    // Belarusian in Belarusian (the captions "ДА", "НЕТ" and "ХОЧЕШЬ" are Russian words).
    {"Belarusian", "Я ПРЫМАЮ", "ПРЫНЯТА", "OK", "АДКЛІКАЦЬ ЗГОДУ?", "ТАК", "НЕ", "Палітыцы прыватнасці",
     {"Я згаджаюся на перадачу кампаніяй ", " рэкламнага ідэнтыфікатара маёй прылады рэкламным сеткам (гл. ніжэй) "
                                            "для паказу ў гэтай праграме рэкламы з улікам маіх асабістых пераваг."},
     {"Адзначыўшы гэты пункт, я ведаю, што магу ў любы момант адклікаць згоду ў наладах праграмы. Больш пра "
      "апрацоўку маіх асабістых даных кампаніяй ",
      " і пра рэкламныя сеткі — у " LINK("Палітыцы прыватнасці") " кампаніі ", "."},
     {"Ты згадзіўся(лася) на перадачу кампаніяй ", " рэкламнага ідэнтыфікатара тваёй прылады рэкламным сеткам для "
                                                   "паказу рэкламы з улікам тваіх пераваг. Адкліканне згоды "
                                                   "аўтаматычна спыняе тваю ліцэнзію на карыстанне праграмай. Ты "
                                                   "ўпэўнены(ая), што хочаш адклікаць згоду?"}},
    {"Bulgarian", "ПРИЕМАМ", "ПРИЕТО", "OK", "ОТТЕГЛЯНЕ НА СЪГЛАСИЕТО?", "ДА", "НЕ", "Политиката за поверителност",
     {"Съгласявам се ", " да предоставя рекламния идентификатор на устройството ми на рекламни мрежи (вижте по-долу) "
                        "за показване на реклами в това приложение според личните ми предпочитания."},
     {"С отметката знам, че мога да оттегля съгласието си по всяко време в настройките на приложението. Повече за "
      "обработката на личните ми данни от ",
      " и за рекламните мрежи има в " LINK("Политиката за поверителност") " на ", "."},
     {"Ти се съгласи ", " да предоставя рекламния идентификатор на устройството ти на рекламни мрежи за реклами "
                        "според предпочитанията ти. Оттеглянето на съгласието автоматично прекратява лиценза ти за "
                        "използване на приложението. Сигурен ли си, че искаш да оттеглиш съгласието си?"}},
    {"Chinese", "我接受", "已接受", "好的", "撤回同意？", "是", "不是", "隐私政策",
     {"我同意", "将我设备的广告标识符提供给广告网络公司（见下文），以便在本应用中根据我的个人偏好展示定向广告。"},
     {"勾选此框即表示我知道可以随时在本应用的设置中撤回同意。关于", "如何处理我的个人数据以及广告网络公司的更多信息，请参阅",
      "的" LINK("隐私政策") "。"},
     {"你已同意", "将你设备的广告标识符提供给广告网络公司，以便根据你的个人偏好展示定向广告。撤回同意将自动终止你使用本应用的"
                  "许可。你确定要撤回同意吗？"}},
    {"Czech", "PŘIJÍMÁM", "PŘIJATO", "OK", "ZRUŠIT SOUHLAS?", "ANO", "NE", "Zásady ochrany osobních údajů",
     {"Souhlasím s tím, aby ", " předávala reklamní ID mého zařízení reklamním sítím (viz níže) za účelem "
                               "zobrazování cílené reklamy v této aplikaci podle mých osobních preferencí."},
     {"Zaškrtnutím beru na vědomí, že souhlas mohu kdykoli odvolat v nastavení aplikace. Více o zpracování mých "
      "osobních údajů společností ",
      " a o reklamních sítích najdu v dokumentu " LINK("Zásady ochrany osobních údajů") " společnosti ", "."},
     {"Souhlasil(a) jsi s tím, aby ", " předávala reklamní ID tvého zařízení reklamním sítím pro cílenou reklamu "
                                      "podle tvých preferencí. Odvoláním souhlasu automaticky končí tvá licence k "
                                      "používání aplikace. Opravdu chceš svůj souhlas odvolat?"}},
    {"Danish", "JEG ACCEPTERER", "ACCEPTERET", "OK", "TRÆK ACCEPT TILBAGE?", "JA", "NEJ", "Fortrolighedspolitik",
     {"Jeg giver samtykke til, at ", " videregiver min enheds annonce-id til annoncenetværk (se nedenfor), så jeg får "
                                     "målrettede annoncer i denne app ud fra mine personlige præferencer."},
     {"Ved at sætte flueben ved jeg, at jeg til enhver tid kan trække mit samtykke tilbage i appens indstillinger. "
      "Mere om behandlingen af mine personoplysninger hos ",
      " og om annoncenetværkene står i ", "s " LINK("fortrolighedspolitik") "."},
     {"Du har givet samtykke til, at ", " videregiver din enheds annonce-id til annoncenetværk for målrettede annoncer "
                                        "ud fra dine præferencer. Når du trækker samtykket tilbage, ophører din "
                                        "licens til at bruge appen automatisk. Er du sikker på, at du vil trække dit "
                                        "samtykke tilbage?"}},
    {"Dutch", "IK ACCEPTEER", "GEACCEPTEERD", "OK", "TOESTEMMING INTREKKEN?", "JA", "NEE", "Privacybeleid",
     {"Ik geef toestemming dat ", " de advertentie-ID van mijn apparaat doorgeeft aan advertentienetwerken (zie "
                                  "hieronder) voor gerichte advertenties in deze app op basis van mijn persoonlijke "
                                  "voorkeuren."},
     {"Met het vinkje weet ik dat ik mijn toestemming altijd kan intrekken in de instellingen van de app. Meer over de "
      "verwerking van mijn persoonsgegevens door ",
      " en over de advertentienetwerken staat in het " LINK("privacybeleid") " van ", "."},
     {"Je hebt toestemming gegeven dat ", " de advertentie-ID van je apparaat doorgeeft aan advertentienetwerken voor "
                                          "gerichte advertenties op basis van je voorkeuren. Met het intrekken eindigt "
                                          "je licentie om deze app te gebruiken automatisch. Weet je zeker dat je je "
                                          "toestemming wilt intrekken?"}},
    // Estonian "I agree" is "OLEN NÕUS" (the apostrophe form is no Estonian).
    {"Estonian", "OLEN NÕUS", "NÕUSOLEK ANTUD", "OK", "NÕUSOLEKU TAGASIVÕTMINE?", "JAH", "EI", "Privaatsuspoliitikast",
     {"Nõustun, et ", " edastab minu seadme reklaami-ID reklaamivõrkudele (vt allpool), et näidata selles rakenduses "
                      "minu isiklikele eelistustele vastavaid reklaame."},
     {"Linnukese märkides tean, et saan nõusoleku igal ajal rakenduse seadetes tagasi võtta. Lisateavet minu "
      "isikuandmete töötlemise kohta ettevõtte ",
      " poolt ja reklaamivõrkude kohta leiab ettevõtte ", " " LINK("privaatsuspoliitikast") "."},
     {"Sa nõustusid, et ", " edastab sinu seadme reklaami-ID reklaamivõrkudele sinu eelistustele vastavate reklaamide "
                           "jaoks. Nõusoleku tagasivõtmisel lõpeb sinu litsents rakenduse kasutamiseks automaatselt. "
                           "Kas oled kindel, et soovid oma nõusoleku tagasi võtta?"}},
    {"French", "J'ACCEPTE", "ACCEPTÉ", "D’ACCORD", "RETIRER LE CONSENTEMENT?", "OUI", "NON",
     "Politique de confidentialité",
     {"J'accepte que ", " communique l'identifiant publicitaire de mon appareil à des régies publicitaires (voir "
                        "ci-dessous) afin d'afficher dans cette application des publicités ciblées selon mes "
                        "préférences personnelles."},
     {"En cochant la case, je sais que je peux retirer mon consentement à tout moment dans les réglages de "
      "l'application. Plus d'informations sur le traitement de mes données personnelles par ",
      " et sur les régies publicitaires dans la " LINK("politique de confidentialité") " de ", "."},
     {"Tu as accepté que ", " communique l'identifiant publicitaire de ton appareil à des régies publicitaires pour "
                            "des publicités ciblées selon tes préférences. Retirer ton consentement met "
                            "automatiquement fin à ta licence d'utilisation de l'application. Es-tu sûr de vouloir "
                            "retirer ton consentement ?"}},
    {"Greek", "ΑΠΟΔΕΧΟΜΑΙ", "ΑΠΟΔΕΚΤΟ", "ΕΝΤΑΞΕΙ", "ΑΝΑΚΛΗΣΗ ΣΥΓΚΑΤΑΘΕΣΗΣ;", "ΝΑΙ", "ΟΧΙ", "Πολιτική Απορρήτου",
     {"Συναινώ να κοινοποιεί η ", " το αναγνωριστικό διαφήμισης της συσκευής μου σε εταιρείες διαφημιστικών δικτύων "
                                  "(βλ. παρακάτω) για εξατομικευμένες διαφημίσεις σε αυτήν την εφαρμογή με βάση τις "
                                  "προτιμήσεις μου."},
     {"Επιλέγοντας το πλαίσιο, γνωρίζω ότι μπορώ να ανακαλέσω τη συναίνεσή μου οποτεδήποτε στις ρυθμίσεις της "
      "εφαρμογής. Περισσότερα για την επεξεργασία των προσωπικών μου δεδομένων από την ",
      " και για τα διαφημιστικά δίκτυα θα βρω στην " LINK("Πολιτική Απορρήτου") " της ", "."},
     {"Συναίνεσες να κοινοποιεί η ", " το αναγνωριστικό διαφήμισης της συσκευής σου σε διαφημιστικά δίκτυα για "
                                     "εξατομικευμένες διαφημίσεις. Η ανάκληση της συναίνεσης τερματίζει αυτόματα την "
                                     "άδεια χρήσης της εφαρμογής. Είσαι σίγουρος ότι θέλεις να ανακαλέσεις τη "
                                     "συναίνεσή σου;"}},
    {"Hungarian", "ELFOGADOM", "ELFOGADVA", "OK", "HOZZÁJÁRULÁS VISSZAVONÁSA?", "IGEN", "NEM",
     "Adatvédelmi szabályzatában",
     {"Hozzájárulok, hogy a(z) ", " átadja a készülékem hirdetési azonosítóját hirdetési hálózatoknak (lásd lent), "
                                  "hogy ebben az alkalmazásban a személyes érdeklődésemnek megfelelő hirdetéseket "
                                  "lássak."},
     {"A jelölőnégyzet bejelölésével tudomásul veszem, hogy hozzájárulásomat bármikor visszavonhatom az alkalmazás "
      "beállításaiban. A személyes adataim ",
      " általi kezeléséről és a hirdetési hálózatokról többet a(z) ", " " LINK("adatvédelmi szabályzatában") " olvashatok."},
     {"Hozzájárultál, hogy a(z) ", " átadja a készüléked hirdetési azonosítóját hirdetési hálózatoknak személyre "
                                   "szabott hirdetésekhez. A hozzájárulás visszavonásával az alkalmazás használatára "
                                   "szóló licenced automatikusan megszűnik. Biztosan vissza akarod vonni a "
                                   "hozzájárulásodat?"}},
    // "TARIK PERSETUJUAN?" asks to withdraw the consent ("PERSETUJUAN PENARIKAN?" reads "consent of withdrawal").
    {"Indonesian", "SAYA MENERIMA", "DITERIMA", "OKE", "TARIK PERSETUJUAN?", "YA", "TIDAK", "Kebijakan privasi",
     {"Saya menyetujui ", " memberikan ID iklan perangkat saya kepada perusahaan jaringan iklan (lihat di bawah) untuk "
                          "menampilkan iklan bertarget di aplikasi ini sesuai preferensi pribadi saya."},
     {"Dengan mencentang kotak ini, saya tahu bahwa saya dapat menarik persetujuan kapan saja di pengaturan aplikasi. "
      "Informasi lebih lanjut tentang pemrosesan data pribadi saya oleh ",
      " dan tentang perusahaan jaringan iklan ada di " LINK("Kebijakan privasi") " ", "."},
     {"Kamu telah menyetujui Velmora GmbH memberikan ID iklan perangkatmu kepada perusahaan jaringan iklan untuk iklan "
      "bertarget sesuai preferensimu. Menarik persetujuan otomatis mengakhiri lisensimu untuk menggunakan aplikasi ini. "
      "Apakah kamu yakin ingin menarik persetujuanmu?",
      nullptr}},
    {"Italian", "ACCETTO", "ACCETTATO", "OK", "REVOCARE IL CONSENSO?", "SÌ", "NO", "Privacy policy",
     {"Acconsento che ", " comunichi l'ID pubblicitario del mio dispositivo a società di reti pubblicitarie (vedi "
                         "sotto) per mostrarmi in questa app pubblicità mirata in base alle mie preferenze personali."},
     {"Spuntando la casella so che posso revocare il consenso in qualsiasi momento nelle impostazioni dell'app. "
      "Maggiori informazioni sul trattamento dei miei dati personali da parte di ",
      " e sulle reti pubblicitarie sono nella " LINK("privacy policy") " di ", "."},
     {"Hai acconsentito che ", " comunichi l'ID pubblicitario del tuo dispositivo a reti pubblicitarie per pubblicità "
                               "mirata in base alle tue preferenze. Revocando il consenso la tua licenza d'uso "
                               "dell'app termina automaticamente. Sei sicuro di voler revocare il consenso?"}},
    {"Japanese", "承諾します", "承諾済み", "OK", "同意を取り消しますか？", "はい", "いいえ", "プライバシーポリシー",
     {"私は、", "が私のデバイスの広告IDを広告ネットワーク会社（下記参照）に提供し、このアプリで私の好みに合わせたターゲット広告"
                "を表示することに同意します。"},
     {"チェックを入れると、アプリの設定でいつでも同意を取り消せることを理解したものとします。",
      "による個人データの取り扱いと広告ネットワーク会社についての詳細は、", "の" LINK("プライバシーポリシー") "をご覧ください。"},
     {"あなたは、", "があなたのデバイスの広告IDを広告ネットワーク会社に提供し、好みに合わせたターゲット広告を表示することに同意し"
                    "ました。同意を取り消すと、このアプリの使用許諾は自動的に終了します。本当に同意を取り消しますか？"}},
    {"Korean", "동의함", "동의 완료", "확인", "동의를 철회하시겠습니까?", "예", "아니요", " 개인 정보 취급 방침 ",
     {"본인은 ", "이(가) 내 기기의 광고 ID를 광고 네트워크 회사(아래 참조)에 제공하여 이 앱에서 내 개인 취향에 맞춘 광고를 "
                 "보여 주는 것에 동의합니다."},
     {"상자에 체크하면 앱 설정에서 언제든지 동의를 철회할 수 있음을 이해한 것으로 봅니다. ",
      "의 개인 정보 처리와 광고 네트워크 회사에 대한 자세한 내용은 ", "의 " LINK("개인 정보 취급 방침") "에서 확인할 수 있습니다."},
     {"당신은 ", "이(가) 기기의 광고 ID를 광고 네트워크 회사에 제공하여 취향에 맞춘 광고를 보여 주는 것에 동의했습니다. "
                 "동의를 철회하면 이 앱의 사용 허가가 자동으로 종료됩니다. 정말로 동의를 철회하시겠습니까?"}},
    {"Lithuanian", "AŠ SUTINKU", "PATVIRTINTA", "GERAI", "ATŠAUKTI SUTIKIMĄ?", "TAIP", "NE", "Privatumo politikoje",
     {"Sutinku, kad ", " perduotų mano įrenginio reklamos ID reklamos tinklų įmonėms (žr. toliau), kad šioje "
                       "programėlėje būtų rodoma pagal mano asmeninius pomėgius pritaikyta reklama."},
     {"Pažymėdamas langelį žinau, kad sutikimą bet kada galiu atšaukti programėlės nustatymuose. Daugiau apie tai, "
      "kaip ",
      " tvarko mano asmens duomenis, ir apie reklamos tinklus rasite ", " " LINK("privatumo politikoje") "."},
     {"Sutikai, kad ", " perduotų tavo įrenginio reklamos ID reklamos tinklams pagal tavo pomėgius pritaikytai "
                       "reklamai. Atšaukus sutikimą, tavo licencija naudotis programėle automatiškai baigiasi. Ar "
                       "tikrai nori atšaukti savo sutikimą?"}},
    {"Norwegian", "JEG GODTAR", "GODTATT", "OK", "TREKKE TILBAKE SAMTYKKE?", "JA", "NEI", "Personvernserklæring",
     {"Jeg samtykker til at ", " deler enhetens annonse-ID med annonsenettverk (se nedenfor) slik at jeg får "
                               "målrettede annonser i denne appen basert på mine personlige preferanser."},
     {"Ved å krysse av vet jeg at jeg når som helst kan trekke tilbake samtykket i appens innstillinger. Mer om "
      "behandlingen av mine personopplysninger hos ",
      " og om annonsenettverkene står i ", "s " LINK("personvernerklæring") "."},
     {"Du har samtykket til at Velmora GmbH deler enhetens annonse-ID med annonsenettverk for målrettede annonser "
      "basert på dine preferanser. Trekker du samtykket tilbake, opphører lisensen din til å bruke appen automatisk. Er "
      "du sikker på at du vil trekke tilbake samtykket ditt?",
      nullptr}},
    {"Polish", "AKCEPTUJĘ", "ZAAKCEPTOWANO", "OK", "CHCESZ WYCOFAĆ ZGODĘ?", "TAK", "NIE", "Polityce prywatności",
     {"Wyrażam zgodę, aby ", " przekazywała identyfikator reklamowy mojego urządzenia firmom z sieci reklamowych "
                             "(patrz niżej) w celu wyświetlania w tej aplikacji reklam dopasowanych do moich "
                             "osobistych preferencji."},
     {"Zaznaczając pole, wiem, że w każdej chwili mogę wycofać zgodę w ustawieniach aplikacji. Więcej o przetwarzaniu "
      "moich danych osobowych przez ",
      " i o sieciach reklamowych znajdę w " LINK("Polityce prywatności") " ", "."},
     {"Wyraziłeś zgodę, aby ", " przekazywała identyfikator reklamowy twojego urządzenia sieciom reklamowym w celu "
                               "wyświetlania reklam dopasowanych do twoich preferencji. Wycofanie zgody automatycznie "
                               "kończy twoją licencję na korzystanie z aplikacji. Czy na pewno chcesz wycofać zgodę?"}},
    {"Portuguese", "ACEITO", "ACEITE", "OK", "RETIRAR O CONSENTIMENTO?", "SIM", "NÃO", "Política de privacidade",
     {"Aceito que a ", " partilhe o ID de publicidade do meu dispositivo com empresas de redes de publicidade (ver "
                       "abaixo) para mostrar nesta aplicação anúncios direcionados às minhas preferências pessoais."},
     {"Ao assinalar a caixa, sei que posso retirar o meu consentimento a qualquer momento nas definições da "
      "aplicação. Mais informações sobre o tratamento dos meus dados pessoais pela ",
      " e sobre as redes de publicidade estão na " LINK("Política de privacidade") " da ", "."},
     {"Aceitaste que a ", " partilhe o ID de publicidade do teu dispositivo com redes de publicidade para anúncios "
                          "direcionados às tuas preferências. Retirar o consentimento termina automaticamente a tua "
                          "licença de utilização da aplicação. Tens a certeza de que queres retirar o teu "
                          "consentimento?"}},
    {"Romanian", "ACCEPT", "ACCEPTAT", "OK", "ÎȚI RETRAGI CONSIMȚĂMÂNTUL?", "DA", "NU", "Politica de confidențialitate",
     {"Sunt de acord ca ", " să transmită ID-ul de publicitate al dispozitivului meu companiilor din rețelele de "
                           "publicitate (vezi mai jos) pentru a-mi afișa în această aplicație reclame potrivite "
                           "preferințelor mele personale."},
     {"Bifând căsuța, știu că îmi pot retrage oricând consimțământul din setările aplicației. Mai multe despre "
      "prelucrarea datelor mele personale de către ",
      " și despre rețelele de publicitate găsesc în " LINK("Politica de confidențialitate") " a ", "."},
     {"Ai fost de acord ca ", " să transmită ID-ul de publicitate al dispozitivului tău rețelelor de publicitate "
                              "pentru reclame potrivite preferințelor tale. Retragerea consimțământului încheie "
                              "automat licența ta de utilizare a aplicației. Sigur vrei să îți retragi "
                              "consimțământul?"}},
    {"Russian", "Я ПРИНИМАЮ", "ПРИНЯТО", "OK", "ХОЧЕШЬ ОТОЗВАТЬ СОГЛАСИЕ?", "ДА", "НЕТ", "Политике конфиденциальности",
     {"Я согласен(на) на передачу компанией ", " рекламного идентификатора моего устройства рекламным сетям (см. "
                                               "ниже) для показа в этом приложении рекламы с учётом моих личных "
                                               "предпочтений."},
     {"Отметив этот пункт, я знаю, что могу в любой момент отозвать согласие в настройках приложения. Подробнее об "
      "обработке моих персональных данных компанией ",
      " и о рекламных сетях — в " LINK("Политике конфиденциальности") " компании ", "."},
     {"Ты согласился(ась) на передачу компанией ", " рекламного идентификатора твоего устройства рекламным сетям для "
                                                   "показа рекламы с учётом твоих предпочтений. Отзыв согласия "
                                                   "автоматически прекращает твою лицензию на использование "
                                                   "приложения. Ты уверен(а), что хочешь отозвать согласие?"}},
    {"Slovak", "PRIJAŤ", "PRIJATÉ", "OK", "SKUTOČNE CHCETE ODVOLAŤ SÚHLAS?", "ÁNO", "NIE", "Privacy policy",
     {"Súhlasím, aby ", " poskytovala reklamné ID môjho zariadenia spoločnostiam reklamných sietí (pozri nižšie) na "
                        "zobrazovanie cielenej reklamy v tejto aplikácii podľa mojich osobných preferencií."},
     {"Zaškrtnutím beriem na vedomie, že súhlas môžem kedykoľvek odvolať v nastaveniach aplikácie. Viac o spracúvaní "
      "mojich osobných údajov spoločnosťou ",
      " a o reklamných sieťach nájdem v dokumente " LINK("Privacy policy") " spoločnosti ", "."},
     {"Súhlasil(a) si, aby ", " poskytovala reklamné ID tvojho zariadenia reklamným sieťam na cielenú reklamu podľa "
                              "tvojich preferencií. Odvolaním súhlasu sa tvoja licencia na používanie aplikácie "
                              "automaticky končí. Naozaj chceš odvolať svoj súhlas?"}},
    {"Spanish", "ACEPTO", "ACEPTADO", "OK", "¿RETIRAR CONSENTIMIENTO?", "SÍ", "NO", "Política de privacidad",
     {"Acepto que ", " comunique el identificador de publicidad de mi dispositivo a empresas de redes publicitarias "
                     "(ver abajo) para mostrarme en esta aplicación anuncios personalizados según mis preferencias."},
     {"Al marcar la casilla, sé que puedo retirar mi consentimiento en cualquier momento en los ajustes de la "
      "aplicación. Más información sobre el tratamiento de mis datos personales por parte de ",
      " y sobre las redes publicitarias en la " LINK("Política de privacidad") " de ", "."},
     {"Aceptaste que ", " comunique el identificador de publicidad de tu dispositivo a redes publicitarias para "
                        "anuncios personalizados según tus preferencias. Al retirar tu consentimiento, tu licencia de "
                        "uso de la aplicación termina automáticamente. ¿Seguro que quieres retirar tu "
                        "consentimiento?"}},
    {"Thai", "ข้าพเจ้ายอมรับ", "ยอมรับแล้ว", "ตกลง", "ถอดถอนการยินยอม?", "ใช่", "ไม่", "นโยบายความเป็นส่วนตัว",
     {"ข้าพเจ้ายินยอมให้ ", " เปิดเผยรหัสโฆษณาของอุปกรณ์ของข้าพเจ้าแก่บริษัทเครือข่ายโฆษณา (ดูด้านล่าง) "
                            "เพื่อแสดงโฆษณาที่ตรงกับความชอบส่วนตัวของข้าพเจ้าในแอปนี้"},
     {"เมื่อทำเครื่องหมายในช่องนี้ ข้าพเจ้าทราบว่าสามารถถอนความยินยอมได้ทุกเมื่อในการตั้งค่าของแอป "
      "ดูข้อมูลเพิ่มเติมเกี่ยวกับการประมวลผลข้อมูลส่วนบุคคลของข้าพเจ้าโดย ",
      " และเกี่ยวกับบริษัทเครือข่ายโฆษณาได้ใน" LINK("นโยบายความเป็นส่วนตัว") "ของ ", ""},
     {"คุณได้ยินยอมให้ ", " เปิดเผยรหัสโฆษณาของอุปกรณ์ของคุณแก่เครือข่ายโฆษณาเพื่อแสดงโฆษณาที่ตรงกับความชอบของคุณ "
                          "การถอนความยินยอมจะสิ้นสุดสิทธิ์การใช้งานแอปนี้ของคุณโดยอัตโนมัติ "
                          "คุณแน่ใจหรือไม่ว่าต้องการถอนความยินยอม"}},
    {"Turkish", "KABUL EDİYORUM", "KABUL EDİLDİ", "TAMAM", "İZNİ GERİ ÇEK?", "EVET", "HAYIR", "Gizlilik politikası",
     {"", " şirketinin cihazımın reklam kimliğini reklam ağı şirketleriyle (aşağıya bakın) paylaşmasına ve bu "
          "uygulamada kişisel tercihlerime göre hedefli reklamlar gösterilmesine onay veriyorum."},
     {"Kutuyu işaretleyerek onayımı uygulamanın ayarlarından istediğim zaman geri çekebileceğimi biliyorum. Kişisel "
      "verilerimin ",
      " tarafından işlenmesi ve reklam ağı şirketleri hakkında daha fazla bilgi ",
      " " LINK("gizlilik politikası") "nda yer alır."},
     {"", " şirketinin cihazının reklam kimliğini tercihlerine göre hedefli reklamlar için reklam ağlarıyla "
          "paylaşmasına onay verdin. Onayını geri çekmek, uygulamayı kullanma lisansını otomatik olarak sona erdirir. "
          "Onayını geri çekmek istediğinden emin misin?"}},
    {"Ukrainian", "Я ПРИЙМАЮ", "ПРИЙНЯТО", "ДОБРЕ", "ВІДКЛИКАТИ ЗГОДУ?", "ТАК", "НІ", "політиці конфіденційності",
     {"Я погоджуюся на передачу компанією ", " рекламного ідентифікатора мого пристрою рекламним мережам (див. "
                                             "нижче) для показу в цьому застосунку реклами з урахуванням моїх "
                                             "особистих уподобань."},
     {"Позначивши цей пункт, я знаю, що можу будь-коли відкликати згоду в налаштуваннях застосунку. Докладніше про "
      "обробку моїх персональних даних компанією ",
      " і про рекламні мережі — у " LINK("політиці конфіденційності") " компанії ", "."},
     {"Ти погодився(лася) на передачу компанією ", " рекламного ідентифікатора твого пристрою рекламним мережам для "
                                                   "показу реклами з урахуванням твоїх уподобань. Відкликання згоди "
                                                   "автоматично припиняє твою ліцензію на користування застосунком. "
                                                   "Ти впевнений(а), що хочеш відкликати згоду?"}},
    {"Vietnamese", "TÔI CHẤP NHẬN", "ĐÃ CHẤP NHẬN", "OK", "RÚT SỰ CHẤP THUẬN?", "ĐỒNG Ý", "KHÔNG ĐỒNG Ý",
     "Chính sách quyền riêng tư",
     {"Tôi đồng ý để ", " cung cấp mã quảng cáo của thiết bị tôi cho các công ty mạng quảng cáo (xem bên dưới) nhằm "
                        "hiển thị quảng cáo phù hợp với sở thích cá nhân của tôi trong ứng dụng này."},
     {"Khi đánh dấu ô này, tôi biết rằng tôi có thể rút lại sự đồng ý bất cứ lúc nào trong phần cài đặt của ứng dụng. "
      "Thông tin thêm về việc ",
      " xử lý dữ liệu cá nhân của tôi và về các công ty mạng quảng cáo có trong " LINK("Chính sách quyền riêng tư") " của ",
      "."},
     {"Bạn đã đồng ý để ", " cung cấp mã quảng cáo của thiết bị bạn cho các mạng quảng cáo nhằm hiển thị quảng cáo phù "
                           "hợp với sở thích của bạn. Rút lại sự đồng ý sẽ tự động chấm dứt giấy phép sử dụng ứng dụng "
                           "của bạn. Bạn có chắc muốn rút lại sự đồng ý không?"}},
};

// Kept apart from kTexts because it is chosen by locale code and not by language name. The name
// lookup does not search it, so asking consentTextsFor for "Hindi" by name alone gives null. Its
// pieces follow the same layout as the table rows and go through the same joining functions, with
// the company name opening the second half of the policy note's sentence and standing again before
// the link words.
const ConsentTexts kHindi = {
    "Hindi", "मैं स्वीकार करता हूँ", "स्वीकृत", "ठीक", "सहमति वापस लेनी है?", "हाँ", "नहीं", "निजता नीति",
    {"मैं सहमति देता हूँ कि ", " मेरे डिवाइस की विज्ञापन आईडी विज्ञापन नेटवर्क कंपनियों (नीचे देखें) को दे, ताकि इस ऐप में "
                              "मेरी निजी पसंद के अनुसार विज्ञापन दिखाए जा सकें।"},
    {"बॉक्स पर निशान लगाकर मैं जानता हूँ कि मैं ऐप की सेटिंग्स में कभी भी अपनी सहमति वापस ले सकता हूँ। ",
     " द्वारा मेरे निजी डेटा के उपयोग और विज्ञापन नेटवर्क कंपनियों के बारे में अधिक जानकारी ",
     " की " LINK("निजता नीति") " में है।"},
    {"आपने सहमति दी थी कि ", " आपके डिवाइस की विज्ञापन आईडी विज्ञापन नेटवर्कों को दे, ताकि आपकी पसंद के अनुसार विज्ञापन "
                            "दिखाए जा सकें। सहमति वापस लेने पर इस ऐप का उपयोग करने का आपका लाइसेंस अपने आप समाप्त हो "
                            "जाता है। क्या आप सचमुच अपनी सहमति वापस लेना चाहते हैं?"}};
#undef LINK

// One age question and the language it belongs to. Both members point at string literals, so
// entries own nothing and need no cleanup.
struct Question {
    // Compared as a whole and with case, after tableLanguage has mapped the name; it has to be
    // spelt as the device's system language is reported, for example "SerboCroatian" in one word.
    const char* language;
    const char* text;  // "": listed without a translation
};
// Covers more languages than kTexts: Afrikaans, Finnish, Hebrew and Swedish have a question here
// but no consent row, so on such a device the age question is translated while the consent lookup
// returns null. The last eight entries are listed with an empty text. That differs from leaving
// them out: an empty text makes AgeText clear the scene's wording and fall back to English,
// whereas a language missing from the list keeps the scene's wording. The search takes the first
// match, so a second entry for a language would not be reached.
const Question kQuestions[] = {
    {"English", kEnglishAgeQuestion},
    {"Afrikaans", "IN WATTER JAAR IS JY GEBORE?"},
    {"Belarusian", "У ЯКІМ ГОДЗЕ ТЫ НАРАДЗІЎСЯ(ЛАСЯ)"},
    {"Bulgarian", "ПРЕЗ КОЯ ГОДИНА СТЕ РОДЕН(А)?"},
    {"Chinese", "您是哪一年出生的？"},
    {"Czech", "VE KTERÉM ROCE JSTE SE NARODILI?"},
    {"Danish", "HVILKET ÅR BLEV DU FØDT I?"},
    {"Dutch", "IN WELK JAAR BENT U GEBOREN?"},
    {"Estonian", "MIS AASTAL SA OLED SÜNDINUD?"},
    {"Finnish", "Minä vuonna olet syntynyt?"},
    {"French", "En quelle année es-tu né?"},
    {"German", "IN WELCHEM JAHR BIST DU GEBOREN?"},
    {"Greek", "ΠΟΙΑ ΧΡΟΝΙΑ ΕΧΕΤΕ ΓΕΝΝΗΘΕΙ;"},
    {"Hebrew", "באיזו שנה נולדת?"},
    {"Hungarian", "MELYIK ÉVBEN SZÜLETETT?"},
    {"Indonesian", "TAHUN BERAPA ANDA LAHIR?"},
    {"Italian", "IN QUALE ANNO SEI NATO?"},
    {"Japanese", "出生年をお答えください。"},
    {"Korean", "생년월일은 무엇입니까?"},
    {"Lithuanian", "KELINTAIS METAIS GIMĖTE?"},
    {"Norwegian", "I HVILKET ÅR BLE DU FØDT?"},
    {"Polish", "W KTÓRYM ROKU SIĘ URODZIŁEŚ?"},
    {"Portuguese", "EM QUE ANO NASCESTE?"},
    {"Romanian", "ÎN CE AN TE-AI NĂSCUT?"},
    {"Russian", "В КАКОМ ГОДУ ТЫ РОДИЛСЯ(АСЬ)?"},
    {"Slovak", "V KTOROM ROKU STE SA NARODILI?"},
    {"Spanish", "¿EN QUÉ AÑO NACIÓ?"},
    {"Swedish", "Vilket år är du född?"},
    {"Thai", "คุณเกิดปีใด?"},
    {"Turkish", "HANGİ YIL DOĞDUNUZ?"},
    {"Ukrainian", "РІК ВАШОГО НАРОДЖЕННЯ?"},
    {"Vietnamese", "BẠN SINH NĂM NÀO?"},
    {"Arabic", ""},
    {"Basque", ""},
    {"Catalan", ""},
    {"Faroese", ""},
    {"Icelandic", ""},
    {"Latvian", ""},
    {"SerboCroatian", ""},
    {"Slovenian", ""},
};

// A phone set to Chinese reports the simplified script; the Chinese texts are written in it.
std::string tableLanguage(const std::string& language) {
    // Every other name passes through unchanged. "ChineseTraditional" therefore matches no row in
    // either table: the consent lookup gives null and the question lookup an empty optional. Both
    // lookups call this function first, so a further alias added here applies to the consent texts
    // and the age question together.
    return language == "ChineseSimplified" ? "Chinese" : language;
}
}  // namespace

// Finds a row by language name alone, scanning the table from the top. The pointer refers to the
// constant table, so the caller must not free it and may keep it while the program runs. Null is a
// normal answer, for "Swedish" or "Unknown" for example, and has to be tested before the row is
// passed to the joining functions, which take a reference.
const ConsentTexts* consentTextsFor(const std::string& language) {
    // Held as a std::string so that the comparison in the loop looks at the characters; comparing
    // two plain character pointers would only compare addresses.
    const std::string name = tableLanguage(language);
    // The reference matters here: the function returns the address of the loop variable, which has
    // to be the row in the table and not a copy that ends with the iteration.
    for (const ConsentTexts& t : kTexts)
        if (name == t.language) return &t;
    // English is not substituted here. Null lets the caller tell "no translation" from a found row
    // and leave the scene's own texts as they are.
    return nullptr;
}

// Gives the Hindi row directly, without a locale code. It is a reference, so unlike the two
// lookups there is no null to test for.
const ConsentTexts& hindiConsentTexts() { return kHindi; }

// The lookup that ConsentLanguage::texts uses. The locale code is asked first and the language
// name only after it, so the result can be null only when the code is not the Hindi one.
const ConsentTexts* consentTextsFor(const std::string& language, const std::string& localeISO3) {
    // The code wins over whatever the language says: "English" with the Hindi code gives the Hindi
    // row, and so does a language without any row. The rotation relies on this, since it shows
    // Hindi under the step name "Finnish".
    if (localeISO3 == kHindiLocale) return &kHindi;
    // Any other code has no influence, "eng" included: "German" with "eng" still gives the German
    // row.
    return consentTextsFor(language);
}

std::string bubbleText(const ConsentTexts& t, const std::string& company) {
    // The explicit std::string makes the first + a string concatenation. No separator is added, so
    // a blank missing at the edge of a piece would be missing on screen. Both pieces must be
    // non-null.
    return std::string(t.bubble[0]) + company + t.bubble[1];
}

// Joins the policy note, which names the company twice: once as the one processing the data and
// once as the owner of the policy. The result contains the colour tags around the link words, so
// it should reach an element through setText, which strips them where the element does not draw
// them.
std::string policyText(const ConsentTexts& t, const std::string& company) {
    // The link words sit in the second or the third piece, depending on word order. English ends
    // "is in ", company, "'s privacy policy.", with the link after the name, while German puts the
    // link before it and closes with " von ", company, ".". A new translation can use either
    // order, provided that the name fits in both gaps.
    return std::string(t.policy[0]) + company + t.policy[1] + company + t.policy[2];
}

// Joins the withdrawal question like the statement, but also accepts rows whose whole text is in
// the first piece.
std::string withdrawText(const ConsentTexts& t, const std::string& company) {
    // A null second piece marks a text that is already complete, as in the Indonesian and
    // Norwegian rows; it is returned unchanged and `company` is not used. The test has to come
    // before the join, because appending a null character pointer to a std::string is undefined.
    // An empty string would not take this branch: the company name would then be added at the end.
    if (!t.withdraw[1]) return t.withdraw[0];
    return std::string(t.withdraw[0]) + company + t.withdraw[1];
}

// Has three outcomes that callers must keep apart: a question, an empty string for a language
// listed without a translation, and no value for a language that is not listed. "German" gives its
// question, "Arabic" gives "", and "Unknown" gives no value. Testing the optional alone therefore
// does not prove that there is text to show; AgeText checks for an empty text afterwards.
std::optional<std::string> ageQuestionFor(const std::string& language) {
    const std::string name = tableLanguage(language);
    // The text is copied into a std::string, so the result belongs to the caller. An entry with ""
    // matches like any other and ends the search with an optional that holds an empty string.
    for (const Question& q : kQuestions)
        if (name == q.language) return std::string(q.text);
    // Reached for names in neither form, such as "ChineseTraditional" or "Hindi"; AgeText picks
    // Hindi by locale code in a separate step.
    return std::nullopt;
}

// Stands outside kQuestions for the same reason as the Hindi consent row: it is selected by locale
// code. AgeText sets it after the language's question, so it replaces whatever that lookup
// produced.
const char* hindiAgeQuestion() { return "आपका जन्म किस वर्ष हुआ था?"; }

// Removes the colour tags and keeps the words between them. It walks the text by position,
// skipping a whole tag at once and copying everything else byte by byte. For example "in
// <color=#ffff00ff>x</color>." becomes "in x.": the opening tag of 17 characters and the closing
// one of 8 are dropped. Text without tags comes back unchanged, and an empty text stays empty.
std::string displayText(const std::string& stored) {
    std::string out;
    // The output can only be as long as the input or shorter, so this one reservation is enough
    // for the whole loop.
    out.reserve(stored.size());
    // The loop header has no step of its own because the two paths advance by different amounts:
    // past a whole tag, or by one byte. Any new branch has to move i forward itself, or the loop
    // would not end.
    for (size_t i = 0; i < stored.size();) {
        // A view of the remaining text, taken without copying it; a std::string substring here
        // would copy the rest of the text for each byte. i is below the size at this point, so
        // substr stays in range.
        const std::string_view rest = std::string_view(stored).substr(i);
        // Only these two forms count as tags. Other markup, such as "<b>", and a lone "<" in a
        // sentence are copied as ordinary characters. The match is case-sensitive, and the opening
        // form is tested up to "=", so any colour value is accepted.
        if (rest.starts_with("<color=") || rest.starts_with("</color>")) {
            // Searches from the start of the tag, so a ">" earlier in the text is not taken for
            // its end.
            const size_t end = stored.find('>', i);
            // A tag that is never closed with ">" is not dropped: control falls through to the
            // copy below, and its characters stay visible instead of the rest of the text being
            // lost.
            if (end != std::string::npos) {
                // Continues right behind the ">". The next round tests for a tag again before
                // copying, so two tags in a row are both removed.
                i = end + 1;
                continue;
            }
        }
        // Copying single bytes keeps multi-byte UTF-8 characters whole, because all their bytes
        // are copied in order and "<" and ">" do not occur inside such a sequence.
        out += stored[i++];
    }
    // Only tags were taken out; spaces around them remain, so the blanks in the table's pieces
    // still separate the words.
    return out;
}

// Gives the order for ConsentLanguage::rotateLanguage, which keeps its own index into this list
// and wraps with a modulo, so the list must not become empty. The names are looked up like device
// languages, and those without a consent row (Afrikaans, Hebrew, Swedish, Arabic, Finnish and
// "Unknown") are steps at which the scene's own texts stay, unless the Hindi code is set.
const std::vector<RotationStep>& languageRotation() {
    // Built on the first call and then shared, so the returned reference stays valid and the
    // indexes stay stable between calls. A null second member leaves the locale code alone. The
    // first "Finnish" step sets the Hindi code and so shows the Hindi texts; the second sets "eng"
    // again, without which every later step would stay Hindi. "Unknown" has to remain last,
    // because rotateLanguage logs the end of the rotation when it reaches that name; the step
    // after it is index 0, English.
    static const std::vector<RotationStep> steps = {
        {"English", nullptr},    {"Afrikaans", nullptr}, {"Belarusian", nullptr}, {"Bulgarian", nullptr},
        {"Czech", nullptr},      {"Danish", nullptr},    {"Dutch", nullptr},      {"Estonian", nullptr},
        {"Greek", nullptr},      {"Hebrew", nullptr},    {"Korean", nullptr},     {"Lithuanian", nullptr},
        {"Norwegian", nullptr},  {"Slovak", nullptr},    {"Ukrainian", nullptr},  {"German", nullptr},
        {"Italian", nullptr},    {"Spanish", nullptr},   {"French", nullptr},     {"Russian", nullptr},
        {"Vietnamese", nullptr}, {"Turkish", nullptr},   {"Thai", nullptr},       {"Swedish", nullptr},
        {"Romanian", nullptr},   {"Portuguese", nullptr}, {"Polish", nullptr},    {"Japanese", nullptr},
        {"Indonesian", nullptr}, {"Hungarian", nullptr}, {"Arabic", nullptr},     {"Chinese", nullptr},
        {"Finnish", kHindiLocale}, {"Finnish", "eng"},   {"Unknown", nullptr},
    };
    // Returned by reference, so stepping through the languages does not copy the list; callers can
    // read it but not change it.
    return steps;
}

}  // namespace cc::consent
