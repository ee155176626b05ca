<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Сенновара</source>
        <translation>Sennovara</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG nicht verfügbar!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>Keine Verbindung zum Webdienst!</translation>
    </message>
    <message>
        <source>&lt;font color="green"&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color="green"&gt;Verbindung zum Webdienst wiederhergestellt!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Kalibrierung nicht durchgeführt!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>Keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Falscher Benutzername oder falsches Passwort für den Server</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Diese Elektroden haben sich gelöst: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>REKORDE NACH ZÜGEN</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>REKORDE NACH ZEIT</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>HALLO!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>WIE GEHT'S?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>SUPER</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>TSCHÜSS</translation>
    </message>
</context>
</TS>
