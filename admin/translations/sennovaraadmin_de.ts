<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Sennovara</source>
        <translation>Sennovara</translation>
    </message>
    <message>
        <source>Ошибка запуска</source>
        <translation>Startfehler</translation>
    </message>
    <message>
        <source>Не удалось запустить программу:
%1</source>
        <translation>Das Programm konnte nicht gestartet werden:
%1</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Обнаружена новая версия!
Обновление начнется после нажатия на кнопку ОК.
Загрузка файлов может занять некоторое время.</source>
        <translation>Eine neue Version ist verfügbar!
Die Aktualisierung beginnt nach dem Drücken von OK.
Das Herunterladen kann einige Zeit dauern.</translation>
    </message>
    <message>
        <source>Адрес сервера обновлений не защищен, обновление пропущено.</source>
        <translation>Die Adresse des Aktualisierungsservers ist nicht gesichert; die Aktualisierung wird übersprungen.</translation>
    </message>
    <message>
        <source>Не удалось загрузить или запустить обновление.</source>
        <translation>Die Aktualisierung konnte nicht heruntergeladen oder gestartet werden.</translation>
    </message>
</context>
<context>
    <name>StartWindow</name>
    <message>
        <source>Идет подготовка к подключению ЭЭГ...</source>
        <translation>EEG-Verbindung wird vorbereitet...</translation>
    </message>
    <message>
        <source>Управление Sennovara</source>
        <translation>Sennovara-Steuerung</translation>
    </message>
    <message>
        <source>Меню</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Посмотреть инструкцию пользователя</source>
        <translation>Benutzerhandbuch anzeigen</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Включена эмуляция веб-сервиса и/или классификатора</source>
        <translation>Emulation des Webdienstes und/oder Klassifikators ist eingeschaltet</translation>
    </message>
    <message>
        <source>Идет проверка связи с сервером...</source>
        <translation>Verbindung zum Server wird geprüft...</translation>
    </message>
    <message>
        <source>Ошибка инициализации подключения к веб-сервису</source>
        <translation>Verbindung zum Webdienst konnte nicht initialisiert werden</translation>
    </message>
    <message>
        <source>Нет доступа к классификатору</source>
        <translation>Kein Zugriff auf den Klassifikator</translation>
    </message>
    <message>
        <source>Нет доступа к веб-сервису</source>
        <translation>Kein Zugriff auf den Webdienst</translation>
    </message>
    <message>
        <source>Вклчючена эмуляция гарнитуры</source>
        <translation>Headset-Emulation ist eingeschaltet</translation>
    </message>
    <message>
        <source>Идет подключение к гарнитуре...</source>
        <translation>Verbindung zum Headset wird hergestellt...</translation>
    </message>
    <message>
        <source>Подключено!</source>
        <translation>Verbunden!</translation>
    </message>
    <message>
        <source>Идет подготовка подключения к гарнитуре...</source>
        <translation>Headset-Verbindung wird vorbereitet...</translation>
    </message>
    <message>
        <source>Необходимо поправить следующие электроды: </source>
        <translation>Bitte diese Elektroden korrigieren: </translation>
    </message>
    <message>
        <source>Критически низкий заряд аккумулятора!</source>
        <translation>Akku kritisch schwach!</translation>
    </message>
    <message>
        <source>Внимание! Очень низкий заряд аккумулятора!</source>
        <translation>Achtung! Akku sehr schwach!</translation>
    </message>
    <message>
        <source>Потеряна связь с гарнитурой.
Подготовка к повторному подключению...</source>
        <translation>Verbindung zum Headset verloren.
Neue Verbindung wird vorbereitet...</translation>
    </message>
</context>
<context>
    <name>CalibrationForm</name>
    <message>
        <source>Калибровка</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Повтор</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>В чат</source>
        <translation>Zum Chat</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>СТАРТ ЧЕРЕЗ %1</source>
        <translation>START IN %1</translation>
    </message>
    <message>
        <source>ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ %1</source>
        <translation>ENTSPANNEN! START IN %1</translation>
    </message>
    <message>
        <source>Жду результатов калибровки...</source>
        <translation>Warte auf die Kalibrierungsergebnisse...</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером!</source>
        <translation>Keine Verbindung zum Server!</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером!</source>
        <translation>Falscher Benutzername/Passwort für den Server!</translation>
    </message>
    <message>
        <source>Не получен ответ классификатора!</source>
        <translation>Keine Antwort des Klassifikators!</translation>
    </message>
    <message>
        <source>Точность калибровки %1/%2</source>
        <translation>Kalibrierungsgüte %1/%2</translation>
    </message>
    <message>
        <source>ЭЭГ не отвечает!</source>
        <translation>EEG antwortet nicht!</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Schlechte Kontakte: </translation>
    </message>
    <message>
        <source>Отправка записи калибровки на сервер...</source>
        <translation>Die Kalibrierungsaufnahme wird an den Server gesendet...</translation>
    </message>
    <message>
        <source>Запись калибровки отправлена на сервер</source>
        <translation>Die Kalibrierungsaufnahme wurde an den Server gesendet</translation>
    </message>
    <message>
        <source>Запись калибровки не отправлена на сервер</source>
        <translation>Die Kalibrierungsaufnahme wurde nicht an den Server gesendet</translation>
    </message>
</context>
<context>
    <name>GraphForm</name>
    <message>
        <source>Порядок фильтра:</source>
        <translation>Filterordnung:</translation>
    </message>
    <message>
        <source>Отображать сигнал в диапазоне (Гц):</source>
        <translation>Signal im Bereich anzeigen (Hz):</translation>
    </message>
    <message>
        <source>Время в графиках</source>
        <translation>Zeit in den Diagrammen</translation>
    </message>
    <message>
        <source>2 секунды</source>
        <translation>2 Sekunden</translation>
    </message>
    <message>
        <source>5 секунд</source>
        <translation>5 Sekunden</translation>
    </message>
    <message>
        <source>10 секунд</source>
        <translation>10 Sekunden</translation>
    </message>
    <message>
        <source>20 секунд</source>
        <translation>20 Sekunden</translation>
    </message>
    <message>
        <source>Значение по оси Y</source>
        <translation>Wert der Y-Achse</translation>
    </message>
    <message>
        <source>Микровольты</source>
        <translation>Mikrovolt</translation>
    </message>
    <message>
        <source>Милливольты</source>
        <translation>Millivolt</translation>
    </message>
    <message>
        <source>Вольты</source>
        <translation>Volt</translation>
    </message>
    <message>
        <source>Автомаштабирование</source>
        <translation>Automatische Skalierung</translation>
    </message>
    <message>
        <source>Номер канала:</source>
        <translation>Kanalnummer:</translation>
    </message>
    <message>
        <source>Не выбран</source>
        <translation>Nicht gewählt</translation>
    </message>
    <message>
        <source>Очистить
графики</source>
        <translation>Diagramme
leeren</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Канал %1</source>
        <translation>Kanal %1</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Обновление...</source>
        <translation>Aktualisierung...</translation>
    </message>
    <message>
        <source>Идет скачивание обновления...</source>
        <translation>Die Aktualisierung wird heruntergeladen...</translation>
    </message>
    <message>
        <source>ОТМЕНА</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Загружено %1 из %2 МБайт</source>
        <translation>%1 von %2 MB heruntergeladen</translation>
    </message>
</context>
<context>
    <name>PresentationForm</name>
    <message>
        <source>Пример</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Я: СООБЩЕНИЕ 1</source>
        <translation>Ich: NACHRICHT 1</translation>
    </message>
    <message>
        <source>сообщение 2</source>
        <translation>Nachricht 2</translation>
    </message>
    <message>
        <source>Я: СООБЩЕНИЕ 3</source>
        <translation>Ich: NACHRICHT 3</translation>
    </message>
    <message>
        <source>сообщение 4</source>
        <translation>Nachricht 4</translation>
    </message>
</context>
</TS>
